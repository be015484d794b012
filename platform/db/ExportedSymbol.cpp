#include "db/ExportedSymbol.h"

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

// An open file read at offsets, never past its end.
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

    template <class T> bool Read(std::uint64_t offset, T& object) const {
        return Read(offset, &object, sizeof(T));
    }

private:
    int descriptor_;
    bool regular_ = false;
    std::uint64_t size_ = 0;
};

// True when a range of the file reaches past its end (or past any end).
bool ReachesPast(std::uint64_t offset, std::uint64_t length, std::uint64_t end) {
    return offset > end || end - offset < length;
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
};

// The dynamic entries, one at a time, up to the one that ends them.
DynamicTables ReadDynamic(const LoadedImage& image, const Elf64_Phdr& dynamic) {
    DynamicTables tables;
    for (std::uint64_t at = 0; at + sizeof(Elf64_Dyn) <= dynamic.p_filesz; at += sizeof(Elf64_Dyn)) {
        Elf64_Dyn entry{};
        if (!image.Read(dynamic.p_vaddr + at, entry) || entry.d_tag == DT_NULL) {
            break;
        }
        const std::uint64_t value = entry.d_un.d_val;
        switch (entry.d_tag) {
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
        default:
            break;
        }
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

// The lookup through the GNU hash table: its Bloom filter, the name's bucket,
// then the bucket's chain, whose last entry has its lowest bit set.
bool DefinedThroughGnuHash(const LoadedImage& image, const DynamicTables& tables, std::string_view name) {
    struct {
        std::uint32_t Buckets, FirstSymbol, BloomWords, BloomShift;
    } header{};
    if (!image.Read(tables.GnuHash, header) || header.Buckets == 0 || header.BloomWords == 0) {
        return false;
    }
    const std::uint32_t hash = GnuHash(name);
    const std::uint64_t bloomAt = tables.GnuHash + sizeof(header);
    std::uint64_t word = 0;
    const std::uint64_t bits =
        (std::uint64_t{1} << (hash % 64)) | (std::uint64_t{1} << ((hash >> (header.BloomShift & 31)) % 64));
    if (!image.Read(bloomAt + ((hash / 64) & (header.BloomWords - 1)) * sizeof(word), word) ||
        (word & bits) != bits) {
        return false;
    }
    const std::uint64_t bucketsAt = bloomAt + std::uint64_t{header.BloomWords} * sizeof(word);
    const std::uint64_t chainAt = bucketsAt + std::uint64_t{header.Buckets} * sizeof(std::uint32_t);
    std::uint32_t first = 0;
    if (!image.Read(bucketsAt + (hash % header.Buckets) * sizeof(first), first) ||
        first < header.FirstSymbol) {
        return false;
    }
    std::uint32_t entry = 0;
    for (std::uint64_t index = first;
         image.Read(chainAt + (index - header.FirstSymbol) * sizeof(entry), entry); ++index) {
        if ((entry | 1) == (hash | 1) && IsDefinition(image, tables, index, name)) {
            return true;
        }
        if ((entry & 1) != 0) {
            return false;
        }
    }
    return false;
}

// The lookup through the older hash table: the name's bucket, then its chain,
// followed no further than it has entries (a chain that loops ends there).
bool DefinedThroughHash(const LoadedImage& image, const DynamicTables& tables, std::string_view name) {
    struct {
        std::uint32_t Buckets, Chain;
    } header{};
    if (!image.Read(tables.Hash, header) || header.Buckets == 0) {
        return false;
    }
    const std::uint64_t bucketsAt = tables.Hash + sizeof(header);
    const std::uint64_t chainAt = bucketsAt + std::uint64_t{header.Buckets} * sizeof(std::uint32_t);
    std::uint32_t index = 0;
    if (!image.Read(bucketsAt + (SysvHash(name) % header.Buckets) * sizeof(index), index)) {
        return false;
    }
    for (std::uint32_t steps = 0; index != STN_UNDEF && index < header.Chain && steps < header.Chain;
         ++steps) {
        if (IsDefinition(image, tables, index, name)) {
            return true;
        }
        if (!image.Read(chainAt + std::uint64_t{index} * sizeof(index), index)) {
            return false;
        }
    }
    return false;
}

bool IsNativeElf64(const Elf64_Ehdr& header) {
    const unsigned char order = std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
    return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 && header.e_ident[EI_CLASS] == ELFCLASS64 &&
           header.e_ident[EI_DATA] == order && header.e_phentsize == sizeof(Elf64_Phdr);
}

// The program headers; none when they reach past the file's end.
std::optional<std::vector<Elf64_Phdr>> ProgramHeaders(const OpenFile& file, const Elf64_Ehdr& header) {
    std::vector<Elf64_Phdr> headers(header.e_phnum);
    if (!file.Read(header.e_phoff, headers.data(), headers.size() * sizeof(Elf64_Phdr))) {
        return std::nullopt;
    }
    return headers;
}

} // namespace

SymbolExport ReadExport(const std::string& path, std::string_view name) {
    const OpenFile file(path);
    Elf64_Ehdr header{};
    if (!file.Regular() || !file.Read(0, header) || !IsNativeElf64(header)) {
        return SymbolExport::NotDefined;
    }
    const std::optional<std::vector<Elf64_Phdr>> headers = ProgramHeaders(file, header);
    if (!headers) {
        return SymbolExport::CutShort;
    }
    std::vector<Elf64_Phdr> loads;
    std::optional<Elf64_Phdr> dynamic;
    for (const Elf64_Phdr& segment : *headers) {
        if (segment.p_type == PT_LOAD) {
            if (ReachesPast(segment.p_offset, segment.p_filesz, file.Size())) {
                return SymbolExport::CutShort;
            }
            loads.push_back(segment);
        } else if (segment.p_type == PT_DYNAMIC) {
            dynamic = segment;
        }
    }
    if (!dynamic) {
        return SymbolExport::NoDynamicSegment;
    }
    const LoadedImage image(file, std::move(loads));
    const DynamicTables tables = ReadDynamic(image, *dynamic);
    if (tables.Symbols == 0 || tables.Strings == 0 || tables.SymbolSize != sizeof(Elf64_Sym)) {
        return SymbolExport::NotDefined;
    }
    const bool defined = tables.GnuHash != 0 ? DefinedThroughGnuHash(image, tables, name)
                         : tables.Hash != 0  ? DefinedThroughHash(image, tables, name)
                                             : false;
    return defined ? SymbolExport::Defined : SymbolExport::NotDefined;
}

} // namespace db
