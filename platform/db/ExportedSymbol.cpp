// Reads a shared library file as the system's loader reads it, without
// loading it: whether it exports a symbol, and its own name.
#include "db/ExportedSymbol.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {
namespace {

// An open file read at offsets, never past its end. A read within one block
// of the file is served from the few blocks read last: a walk reads entry by
// entry, mostly where it read before or next to it.
class OpenFile {
public:
    // Not blocking: a FIFO given here must not wait for a writer.
    explicit OpenFile(const std::string& path)
        : descriptor_(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
        struct stat status {};
        regular_ = descriptor_ >= 0 && fstat(descriptor_, &status) == 0 && S_ISREG(status.st_mode);
        size_ = regular_ ? static_cast<std::uint64_t>(status.st_size) : 0;
    }
    ~OpenFile() {
        if (descriptor_ >= 0) {
            close(descriptor_);
        }
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    bool Regular() const { return regular_; }
    std::uint64_t Size() const { return size_; }

    // False when the file ends before offset + length.
    bool Read(std::uint64_t offset, void* into, std::size_t length) const {
        if (offset > size_ || size_ - offset < length) {
            return false;
        }
        if (length == 0 || offset / BlockSize != (offset + length - 1) / BlockSize) {
            return ReadAt(offset, into, length);
        }
        const Block* block = BlockOf(offset / BlockSize);
        if (block == nullptr) {
            return false;
        }
        std::memcpy(into, block->Bytes.data() + offset % BlockSize, length);
        return true;
    }

    template <class T> bool Read(std::uint64_t offset, T& object) const {
        return Read(offset, &object, sizeof(T));
    }

private:
    static constexpr std::size_t BlockSize = 4096;

    struct Block {
        std::uint64_t Number = ~std::uint64_t{0};
        std::uint64_t LastUse = 0;
        std::array<char, BlockSize> Bytes{};
    };

    bool ReadAt(std::uint64_t offset, void* into, std::size_t length) const {
        auto* bytes = static_cast<char*>(into);
        while (length > 0) {
            const ssize_t got = pread(descriptor_, bytes, length, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                return false;
            }
            bytes += got;
            offset += static_cast<std::uint64_t>(got);
            length -= static_cast<std::size_t>(got);
        }
        return true;
    }

    // The block of that number, read now in place of the one used longest ago
    // where it is not among them; null when it cannot be read.
    const Block* BlockOf(std::uint64_t number) const {
        ++uses_;
        Block* oldest = &blocks_[0];
        for (Block& block : blocks_) {
            if (block.Number == number) {
                block.LastUse = uses_;
                return &block;
            }
            if (block.LastUse < oldest->LastUse) {
                oldest = &block;
            }
        }
        const std::uint64_t start = number * BlockSize;
        oldest->Number = ~std::uint64_t{0};
        if (!ReadAt(start, oldest->Bytes.data(),
                    static_cast<std::size_t>(std::min<std::uint64_t>(BlockSize, size_ - start)))) {
            return nullptr;
        }
        oldest->Number = number;
        oldest->LastUse = uses_;
        return oldest;
    }

    int descriptor_;
    bool regular_ = false;
    std::uint64_t size_ = 0;
    mutable std::vector<Block> blocks_ = std::vector<Block>(4);
    mutable std::uint64_t uses_ = 0;
};

// True when a range of the file reaches past its end (or past any end).
bool ReachesPast(std::uint64_t offset, std::uint64_t length, std::uint64_t end) {
    return offset > end || end - offset < length;
}

// Reads count entries of T from offset or address at on, through source (an
// OpenFile or a LoadedImage), a block at a time, and hands each with its
// number to stop, in order, until stop returns true. False when a read fails.
template <class T, class Source, class Stop>
bool ReadEach(const Source& source, std::uint64_t at, std::uint64_t count, Stop stop) {
    std::array<T, 4096 / sizeof(T)> block;
    for (std::uint64_t done = 0; done < count;) {
        const std::size_t entries =
            static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), count - done));
        if (!source.Read(at + done * sizeof(T), block.data(), entries * sizeof(T))) {
            return false;
        }
        for (std::size_t i = 0; i < entries; ++i) {
            if (stop(done + i, block[i])) {
                return true;
            }
        }
        done += entries;
    }
    return true;
}

// The parts of a library that the loader maps, and the file it maps them from.
class LoadedImage {
public:
    LoadedImage(const OpenFile& file, std::vector<Elf64_Phdr> loads)
        : file_(file), loads_(std::move(loads)) {}

    // Reads length bytes at a virtual address, from the file part of the one
    // loadable segment that holds them all; false where none does.
    bool Read(std::uint64_t address, void* into, std::size_t length) const {
        for (const Elf64_Phdr& load : loads_) {
            if (address >= load.p_vaddr && !ReachesPast(address - load.p_vaddr, length, load.p_filesz)) {
                return file_.Read(load.p_offset + (address - load.p_vaddr), into, length);
            }
        }
        return false;
    }

    template <class T> bool Read(std::uint64_t address, T& object) const {
        return Read(address, &object, sizeof(T));
    }

    // The bytes from an address to the end of the file part of the first
    // loadable segment that holds it; 0 where none does.
    std::uint64_t HeldFrom(std::uint64_t address) const {
        for (const Elf64_Phdr& load : loads_) {
            if (address >= load.p_vaddr && address - load.p_vaddr < load.p_filesz) {
                return load.p_filesz - (address - load.p_vaddr);
            }
        }
        return 0;
    }

private:
    const OpenFile& file_;
    std::vector<Elf64_Phdr> loads_;
};

// The addresses that the dynamic segment gives; zero where it gives none.
struct DynamicTables {
    std::uint64_t Symbols = 0;
    std::uint64_t SymbolSize = sizeof(Elf64_Sym);
    std::uint64_t Strings = 0;
    std::uint64_t StringsSize = 0;
    std::uint64_t GnuHash = 0;
    std::uint64_t Hash = 0;
    std::optional<std::uint64_t> OwnName; // DT_SONAME: the name's offset in the string table
};

// The dynamic entries up to the one that ends them; none when no entry ends
// them within the dynamic segment and the loadable segment that holds it (the
// loader reads them up to that entry, whatever the segment's size).
std::optional<DynamicTables> ReadDynamic(const LoadedImage& image, const Elf64_Phdr& dynamic) {
    DynamicTables tables;
    bool ended = false;
    const std::uint64_t entries =
        std::min(dynamic.p_filesz, image.HeldFrom(dynamic.p_vaddr)) / sizeof(Elf64_Dyn);
    ReadEach<Elf64_Dyn>(image, dynamic.p_vaddr, entries, [&](std::uint64_t, const Elf64_Dyn& entry) {
        const std::uint64_t value = entry.d_un.d_val;
        switch (entry.d_tag) {
        case DT_NULL:
            ended = true;
            break;
        case DT_SYMTAB:
            tables.Symbols = value;
            break;
        case DT_SYMENT:
            tables.SymbolSize = value;
            break;
        case DT_STRTAB:
            tables.Strings = value;
            break;
        case DT_STRSZ:
            tables.StringsSize = value;
            break;
        case DT_GNU_HASH:
            tables.GnuHash = value;
            break;
        case DT_HASH:
            tables.Hash = value;
            break;
        case DT_SONAME:
            tables.OwnName = value;
            break;
        default:
            break;
        }
        return ended;
    });
    if (!ended) {
        return std::nullopt;
    }
    return tables;
}

// Whether symbol number index is the name's definition as the loader takes
// one: defined in the file, not local, with a value, named exactly so.
bool IsDefinition(const LoadedImage& image, const DynamicTables& tables, std::uint64_t index,
                  std::string_view name) {
    Elf64_Sym symbol{};
    if (!image.Read(tables.Symbols + index * sizeof(Elf64_Sym), symbol) || symbol.st_shndx == SHN_UNDEF ||
        symbol.st_value == 0 || ELF64_ST_BIND(symbol.st_info) == STB_LOCAL) {
        return false;
    }
    // The name and its NUL, read from the string table and no further.
    if (ReachesPast(symbol.st_name, name.size() + 1, tables.StringsSize)) {
        return false;
    }
    std::vector<char> text(name.size() + 1);
    return image.Read(tables.Strings + symbol.st_name, text.data(), text.size()) && text.back() == '\0' &&
           std::string_view(text.data(), name.size()) == name;
}

std::uint32_t GnuHash(std::string_view name) {
    std::uint32_t hash = 5381;
    for (const char c : name) {
        hash = hash * 33 + static_cast<unsigned char>(c);
    }
    return hash;
}

std::uint32_t SysvHash(std::string_view name) {
    std::uint32_t hash = 0;
    for (const char c : name) {
        hash = (hash << 4) + static_cast<unsigned char>(c);
        const std::uint32_t high = hash & 0xf0000000;
        hash ^= high >> 24;
        hash &= ~high;
    }
    return hash;
}

// Symbols over buckets, rounded up.
std::uint64_t SymbolsPerBucket(std::uint64_t symbols, std::uint32_t buckets) {
    return (symbols + buckets - 1) / buckets;
}

// The lookup through the GNU hash table: its Bloom filter, the name's bucket,
// then the bucket's chain, whose last entry has its lowest bit set. The chain
// has an entry for each symbol from the bucket's first on: it must end within
// the symbols that the symbol table's segment holds, and within the segment
// that holds the chain. The table does not count its symbols; those that the
// segment holds are as many or more, so the chain's bound, from them, is at
// least a real library's.
SymbolExport LookUpThroughGnuHash(const LoadedImage& image, const DynamicTables& tables,
                                  std::uint64_t symbols, std::string_view name) {
    struct {
        std::uint32_t Buckets, FirstSymbol, BloomWords, BloomShift;
    } header{};
    if (!image.Read(tables.GnuHash, header) || header.Buckets == 0 || header.BloomWords == 0) {
        return SymbolExport::NotDefined;
    }
    const std::uint32_t hash = GnuHash(name);
    const std::uint64_t bloomAt = tables.GnuHash + sizeof(header);
    std::uint64_t word = 0;
    const std::uint64_t bits =
        (std::uint64_t{1} << (hash % 64)) | (std::uint64_t{1} << ((hash >> (header.BloomShift & 31)) % 64));
    if (!image.Read(bloomAt + ((hash / 64) & (header.BloomWords - 1)) * sizeof(word), word) ||
        (word & bits) != bits) {
        return SymbolExport::NotDefined;
    }
    const std::uint64_t bucketsAt = bloomAt + std::uint64_t{header.BloomWords} * sizeof(word);
    const std::uint64_t chainAt = bucketsAt + std::uint64_t{header.Buckets} * sizeof(std::uint32_t);
    std::uint32_t first = 0;
    if (!image.Read(bucketsAt + (hash % header.Buckets) * sizeof(first), first) || first == 0 ||
        first < header.FirstSymbol) {
        return SymbolExport::NotDefined;
    }
    const std::uint64_t at = chainAt + std::uint64_t{first - header.FirstSymbol} * sizeof(std::uint32_t);
    const std::uint64_t longest =
        MostChainEntries(std::min(SymbolsPerBucket(symbols, header.Buckets), MostSymbolsPerBucket));
    const std::uint64_t held =
        std::min(symbols > first ? symbols - first : 0, image.HeldFrom(at) / sizeof(std::uint32_t));
    const std::uint64_t entries = std::min(held, longest);
    SymbolExport answer = held > longest ? SymbolExport::LongHashChain : SymbolExport::UnendedHashChain;
    ReadEach<std::uint32_t>(image, at, entries, [&](std::uint64_t step, std::uint32_t entry) {
        if ((entry | 1) == (hash | 1) && IsDefinition(image, tables, first + step, name)) {
            answer = SymbolExport::Defined;
        } else if ((entry & 1) != 0) {
            answer = SymbolExport::NotDefined;
        }
        return answer == SymbolExport::Defined || answer == SymbolExport::NotDefined;
    });
    return answer;
}

// The lookup through the older hash table: the name's bucket, then its chain.
// A chain leads only to the symbols that the table counts and the symbol
// table's segment holds; one that comes back to a symbol loops, which shows
// within a few rounds of the loop: the symbol met at each power of two steps
// is kept, and a loop meets it again (Brent's way of finding a cycle). The
// table counts its symbols: with more a bucket than a library has, or a chain
// longer than their bound, it is refused.
SymbolExport LookUpThroughHash(const LoadedImage& image, const DynamicTables& tables,
                               std::uint64_t symbolsHeld, std::string_view name) {
    struct {
        std::uint32_t Buckets, Chain;
    } header{};
    if (!image.Read(tables.Hash, header) || header.Buckets == 0) {
        return SymbolExport::NotDefined;
    }
    const std::uint64_t symbols = std::min<std::uint64_t>(header.Chain, symbolsHeld);
    const std::uint64_t perBucket = SymbolsPerBucket(symbols, header.Buckets);
    if (perBucket > MostSymbolsPerBucket) {
        return SymbolExport::LongHashChain;
    }
    const std::uint64_t longest = MostChainEntries(perBucket);
    const std::uint64_t bucketsAt = tables.Hash + sizeof(header);
    const std::uint64_t chainAt = bucketsAt + std::uint64_t{header.Buckets} * sizeof(std::uint32_t);
    std::uint32_t index = 0;
    if (!image.Read(bucketsAt + (SysvHash(name) % header.Buckets) * sizeof(index), index)) {
        return SymbolExport::NotDefined;
    }
    std::uint32_t kept = STN_UNDEF;
    for (std::uint64_t steps = 0, nextKept = 1; index != STN_UNDEF; ++steps) {
        if (index >= symbols || index == kept) {
            return SymbolExport::UnendedHashChain;
        }
        if (steps == longest) {
            return SymbolExport::LongHashChain;
        }
        if (steps == nextKept) {
            kept = index;
            nextKept *= 2;
        }
        if (IsDefinition(image, tables, index, name)) {
            return SymbolExport::Defined;
        }
        if (!image.Read(chainAt + std::uint64_t{index} * sizeof(index), index)) {
            return SymbolExport::UnendedHashChain;
        }
    }
    return SymbolExport::NotDefined;
}

bool IsNativeElf64(const Elf64_Ehdr& header) {
    const unsigned char order = std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
    return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 && header.e_ident[EI_CLASS] == ELFCLASS64 &&
           header.e_ident[EI_DATA] == order && header.e_phentsize == sizeof(Elf64_Phdr);
}

// Reads the file's program headers and dynamic segment as the loader does,
// and hands the loadable image and its dynamic tables to use; the answer is
// use's, or why the loader would not take the file.
template <class Use> SymbolExport WithDynamicTables(const std::string& path, Use use) {
    const OpenFile file(path);
    Elf64_Ehdr header{};
    if (!file.Regular() || !file.Read(0, header) || !IsNativeElf64(header)) {
        return SymbolExport::NotDefined;
    }
    std::vector<Elf64_Phdr> loads;
    std::optional<Elf64_Phdr> dynamic;
    std::optional<SymbolExport> refused;
    const bool headersRead = ReadEach<Elf64_Phdr>(
        file, header.e_phoff, header.e_phnum, [&](std::uint64_t, const Elf64_Phdr& segment) {
            if (segment.p_type == PT_LOAD) {
                if (ReachesPast(segment.p_offset, segment.p_filesz, file.Size())) {
                    refused = SymbolExport::CutShort;
                } else if (loads.size() == MostLoadableSegments) {
                    refused = SymbolExport::ManyLoadableSegments;
                } else {
                    loads.push_back(segment);
                }
            } else if (segment.p_type == PT_DYNAMIC) {
                dynamic = segment;
            }
            return refused.has_value();
        });
    if (!headersRead) {
        return SymbolExport::CutShort;
    }
    if (refused) {
        return *refused;
    }
    if (!dynamic) {
        return SymbolExport::NoDynamicSegment;
    }
    const LoadedImage image(file, std::move(loads));
    const std::optional<DynamicTables> tables = ReadDynamic(image, *dynamic);
    if (!tables) {
        return SymbolExport::UnendedDynamicSegment;
    }
    return use(image, *tables);
}

// The longest own name read; a library's is some tens of characters.
constexpr std::size_t LongestOwnName = 255;

} // namespace

SymbolExport ReadExport(const std::string& path, std::string_view name) {
    return WithDynamicTables(path, [&](const LoadedImage& image, const DynamicTables& tables) {
        if (tables.Symbols == 0 || tables.Strings == 0 || tables.SymbolSize != sizeof(Elf64_Sym)) {
            return SymbolExport::NotDefined;
        }
        // The symbols that the symbol table's segment holds from its start on.
        const std::uint64_t symbols =
            std::min(image.HeldFrom(tables.Symbols) / sizeof(Elf64_Sym), MostSymbols);
        return tables.GnuHash != 0 ? LookUpThroughGnuHash(image, tables, symbols, name)
               : tables.Hash != 0  ? LookUpThroughHash(image, tables, symbols, name)
                                   : SymbolExport::NotDefined;
    });
}

std::string ReadOwnName(const std::string& path) {
    std::string own;
    WithDynamicTables(path, [&](const LoadedImage& image, const DynamicTables& tables) {
        if (tables.OwnName && tables.Strings != 0 && *tables.OwnName < tables.StringsSize) {
            const std::uint64_t room = std::min<std::uint64_t>(
                {tables.StringsSize - *tables.OwnName, image.HeldFrom(tables.Strings + *tables.OwnName),
                 LongestOwnName + 1});
            std::vector<char> text(static_cast<std::size_t>(room));
            if (image.Read(tables.Strings + *tables.OwnName, text.data(), text.size())) {
                own.assign(text.data(), strnlen(text.data(), text.size()));
                own.resize(own.size() == text.size() ? 0 : own.size());
            }
        }
        return SymbolExport::Defined;
    });
    return own;
}

} // namespace db
