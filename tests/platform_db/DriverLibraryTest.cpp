#include "db/DriverLibrary.h"
#include "ChildProcess.h"
#include "ScopedVariable.h"
#include "TestDatabases.h"
#include "db/DbError.h"
#include "db/ExportedSymbol.h"
#include "db/Odbc.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <elf.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string_view>
#include <vector>

// A driver's library file is read before the connect as the loader would
// read it, without loading it: whether it takes wide text, and whether the
// driver manager could load it at all without ending the process or going on
// without end. The files are crafted from a small library that defines the
// wide entry point, or from one written from scratch.
namespace {

namespace fs = std::filesystem;

std::string FileBytes(const fs::path& file) {
    std::ostringstream bytes;
    bytes << std::ifstream(file, std::ios::binary).rdbuf();
    return bytes.str();
}

template <class T> T At(const std::string& bytes, std::size_t offset) {
    T object{};
    std::memcpy(&object, bytes.data() + offset, sizeof(T));
    return object;
}

template <class T> void Put(std::string& bytes, std::size_t offset, const T& object) {
    std::memcpy(bytes.data() + offset, &object, sizeof(T));
}

// The offset of each program header of that type.
std::vector<std::size_t> SegmentsOf(const std::string& bytes, std::uint32_t type) {
    const auto header = At<Elf64_Ehdr>(bytes, 0);
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < header.e_phnum; ++i) {
        const std::size_t at = header.e_phoff + i * sizeof(Elf64_Phdr);
        if (At<Elf64_Phdr>(bytes, at).p_type == type) {
            offsets.push_back(at);
        }
    }
    return offsets;
}

// The file cut halfway through what its loadable segments take of it: what
// follows them (debug information, the section headers) may be half the file
// or more, as some compilers lay a library out.
std::string CutInHalf(std::string bytes) {
    std::size_t end = 0;
    for (const std::size_t at : SegmentsOf(bytes, PT_LOAD)) {
        const auto load = At<Elf64_Phdr>(bytes, at);
        end = std::max<std::size_t>(end, load.p_offset + load.p_filesz);
    }
    bytes.resize(end / 2);
    return bytes;
}

// The section header table gone, as a stripped library may have it: the
// loader never reads it.
std::string WithoutSectionHeaders(std::string bytes) {
    auto header = At<Elf64_Ehdr>(bytes, 0);
    bytes.resize(header.e_shoff);
    header.e_shoff = 0;
    header.e_shnum = 0;
    header.e_shstrndx = 0;
    Put(bytes, 0, header);
    return bytes;
}

std::string WithHugeSectionCount(std::string bytes) {
    auto header = At<Elf64_Ehdr>(bytes, 0);
    header.e_shnum = 0xffff;
    header.e_shoff = sizeof(Elf64_Ehdr);
    Put(bytes, 0, header);
    return bytes;
}

// The dynamic string table, found through the section headers, without a NUL.
std::string WithStringsWithoutNul(std::string bytes) {
    const auto header = At<Elf64_Ehdr>(bytes, 0);
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        const auto symbols = At<Elf64_Shdr>(bytes, header.e_shoff + i * sizeof(Elf64_Shdr));
        if (symbols.sh_type == SHT_DYNSYM) {
            const auto strings = At<Elf64_Shdr>(bytes, header.e_shoff + symbols.sh_link * sizeof(Elf64_Shdr));
            std::memset(bytes.data() + strings.sh_offset, 'x', strings.sh_size);
        }
    }
    return bytes;
}

std::string WithLoadPastTheEnd(std::string bytes) {
    const std::size_t at = SegmentsOf(bytes, PT_LOAD).back();
    auto load = At<Elf64_Phdr>(bytes, at);
    load.p_filesz += 1 << 20;
    load.p_memsz += 1 << 20;
    Put(bytes, at, load);
    return bytes;
}

std::string WithoutDynamicSegment(std::string bytes) {
    for (const std::size_t at : SegmentsOf(bytes, PT_DYNAMIC)) {
        auto dynamic = At<Elf64_Phdr>(bytes, at);
        dynamic.p_type = PT_NULL;
        Put(bytes, at, dynamic);
    }
    return bytes;
}

std::string Unchanged(std::string bytes) {
    return bytes;
}

// A library written from scratch, small enough to craft entry by entry, laid
// out as the link editor lays one out: one loadable segment maps the whole
// file at address 0 (so an address in it is an offset), with the program
// headers (that segment, the dynamic segment, the stack's), the dynamic
// entries, the string table, the symbol table (the null symbol, two fillers,
// the wide entry point last) and the hash table, last. The loader loads it
// and finds the wide entry point in it.
enum class HashStyle { Gnu, Sysv };

struct Scratch {
    std::string Bytes;
    std::size_t Dynamic = 0;  // the dynamic entries, as ScratchDynamic orders them
    std::size_t WideName = 0; // where "SQLExecDirectW" begins in the string table
    std::size_t Hash = 0;     // the hash table
    std::size_t Chain = 0;    // its chain: from symbol 1 on (GNU), from symbol 0 on (SysV)
};

constexpr std::uint32_t ScratchSymbols = 4;

// The dynamic entries, in order, and the program headers.
enum ScratchDynamic { HashEntry, SymbolsEntry, StringsEntry, StringsSizeEntry, SymbolSizeEntry, EndEntry };
enum ScratchHeader { LoadHeader, DynamicHeader, StackHeader };

std::uint32_t GnuHashOf(std::string_view name) {
    std::uint32_t hash = 5381;
    for (const char c : name) {
        hash = hash * 33 + static_cast<unsigned char>(c);
    }
    return hash;
}

Scratch Written(HashStyle style) {
    const std::vector<std::string> names{"Filler1", "Filler2", "SQLExecDirectW"};
    Scratch library;
    const std::size_t headers = sizeof(Elf64_Ehdr);
    library.Dynamic = headers + 3 * sizeof(Elf64_Phdr);
    const std::size_t strings = library.Dynamic + 6 * sizeof(Elf64_Dyn);
    std::string text(1, '\0');
    std::vector<std::uint32_t> nameAt;
    for (const std::string& name : names) {
        nameAt.push_back(static_cast<std::uint32_t>(text.size()));
        text += name + '\0';
    }
    library.WideName = strings + nameAt.back();
    const std::size_t symbols = (strings + text.size() + 7) / 8 * 8;
    library.Hash = symbols + ScratchSymbols * sizeof(Elf64_Sym);
    std::vector<std::uint32_t> table;
    if (style == HashStyle::Gnu) {
        // One bucket, symbols from 1 on, one Bloom word with every bit set.
        table = {1, 1, 1, 6, 0xffffffff, 0xffffffff, 1};
        library.Chain = library.Hash + table.size() * sizeof(std::uint32_t);
        for (const std::string& name : names) {
            table.push_back(GnuHashOf(name) & ~1U);
        }
        table.back() |= 1;
    } else {
        // One bucket, whose chain leads from symbol 1 through each in turn.
        table = {1, ScratchSymbols, 1};
        library.Chain = library.Hash + table.size() * sizeof(std::uint32_t);
        table.insert(table.end(), {0, 2, 3, 0});
    }
    const std::size_t size = library.Hash + table.size() * sizeof(std::uint32_t);
    std::string& bytes = library.Bytes;
    bytes.assign(size, '\0');

    auto header = At<Elf64_Ehdr>(FileBytes(HALVEK_WIDE_LIBRARY), 0);
    header.e_entry = 0;
    header.e_phoff = headers;
    header.e_phnum = 3;
    header.e_shoff = 0;
    header.e_shnum = 0;
    header.e_shstrndx = 0;
    Put(bytes, 0, header);
    const auto segment = [](std::uint32_t type, std::uint64_t at, std::uint64_t length, std::uint64_t align) {
        return Elf64_Phdr{type, PF_R | PF_W, at, at, at, length, length, align};
    };
    Put(bytes, headers + LoadHeader * sizeof(Elf64_Phdr), segment(PT_LOAD, 0, size, 0x1000));
    Put(bytes, headers + DynamicHeader * sizeof(Elf64_Phdr),
        segment(PT_DYNAMIC, library.Dynamic, 6 * sizeof(Elf64_Dyn), 8));
    Put(bytes, headers + StackHeader * sizeof(Elf64_Phdr), segment(PT_GNU_STACK, 0, 0, 16));
    const std::vector<Elf64_Dyn> entries{{style == HashStyle::Gnu ? DT_GNU_HASH : DT_HASH, {library.Hash}},
                                         {DT_SYMTAB, {symbols}},
                                         {DT_STRTAB, {strings}},
                                         {DT_STRSZ, {text.size()}},
                                         {DT_SYMENT, {sizeof(Elf64_Sym)}},
                                         {DT_NULL, {0}}};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Put(bytes, library.Dynamic + i * sizeof(Elf64_Dyn), entries[i]);
    }
    bytes.replace(strings, text.size(), text);
    for (std::size_t i = 0; i < names.size(); ++i) {
        Elf64_Sym symbol{};
        symbol.st_name = nameAt[i];
        symbol.st_info = ELF64_ST_INFO(STB_GLOBAL, STT_FUNC);
        symbol.st_shndx = 1;
        symbol.st_value = 0x10;
        Put(bytes, symbols + (i + 1) * sizeof(Elf64_Sym), symbol);
    }
    for (std::size_t i = 0; i < table.size(); ++i) {
        Put(bytes, library.Hash + i * sizeof(std::uint32_t), table[i]);
    }
    return library;
}

void SetChain(Scratch& library, std::size_t entry, std::uint32_t value) {
    Put(library.Bytes, library.Chain + entry * sizeof(std::uint32_t), value);
}

std::uint32_t ChainAt(const Scratch& library, std::size_t entry) {
    return At<std::uint32_t>(library.Bytes, library.Chain + entry * sizeof(std::uint32_t));
}

// The loadable segment made to reach to the end of a file this long: the
// file is made so with a hole, which reads as zeros.
void LoadReaches(Scratch& library, std::uint64_t end) {
    const std::size_t at = sizeof(Elf64_Ehdr) + LoadHeader * sizeof(Elf64_Phdr);
    auto load = At<Elf64_Phdr>(library.Bytes, at);
    load.p_filesz = load.p_memsz = end;
    Put(library.Bytes, at, load);
}

// A sparse file whose segment holds more than MostSymbols symbols.
constexpr std::uint64_t PastMostSymbols = (db::MostSymbols + 64) * sizeof(Elf64_Sym);

// SysV: the table counts 2^32-1 symbols, as many as a chain could lead to.
void SysvCountsEverySymbol(Scratch& library) {
    Put(library.Bytes, library.Hash + sizeof(std::uint32_t), std::uint32_t{0xffffffff});
}

// Symbol 1's chain leads to symbol 2 and back again, never to the wide entry
// point (3).
void SysvChainLoops(Scratch& library) {
    SysvCountsEverySymbol(library);
    SetChain(library, 2, 1);
}

// The table counts 3 symbols, so the chain leads past it to the wide entry
// point.
void SysvChainLeadsPastItsTable(Scratch& library) {
    Put(library.Bytes, library.Hash + sizeof(std::uint32_t), std::uint32_t{3});
}

// Symbol 2's chain leads to symbol 5, whose entry in the chain the segment
// holds (a zero, the end), but not the symbol.
void SysvChainLeadsPastTheSymbols(Scratch& library) {
    SysvCountsEverySymbol(library);
    library.Bytes.append(16, '\0');
    LoadReaches(library, library.Bytes.size());
    SetChain(library, 2, 5);
}

// Symbol 2's chain leads to a symbol past MostSymbols, which the segment holds
// (in the hole, as its entry in the chain, the end).
void SysvChainLeadsPastMostSymbols(Scratch& library) {
    SysvCountsEverySymbol(library);
    LoadReaches(library, PastMostSymbols);
    SetChain(library, 2, db::MostSymbols + 2);
}

// SysV: a table of as many buckets as symbols, each bucket's chain leading
// through symbols with no name, one after another, to the wide entry point
// after that many steps, and ending there. The table is moved past those
// symbols, which the file's hole holds.
std::function<void(Scratch&)> SysvChainReachingTheNameAfter(std::uint32_t steps) {
    return [steps](Scratch& library) {
        const std::uint32_t symbols = steps + 8;
        const std::size_t symbolsAt = library.Hash - ScratchSymbols * sizeof(Elf64_Sym);
        std::fill(library.Bytes.begin() + static_cast<std::ptrdiff_t>(library.Hash), library.Bytes.end(),
                  '\0');
        std::vector<std::uint32_t> table(2 + 2 * std::size_t{symbols}, 0);
        table[0] = table[1] = symbols;
        std::fill_n(table.begin() + 2, symbols, ScratchSymbols);
        std::uint32_t* chain = table.data() + 2 + symbols;
        for (std::uint32_t step = 0; step + 1 < steps; ++step) {
            chain[ScratchSymbols + step] = ScratchSymbols + step + 1;
        }
        chain[ScratchSymbols + steps - 1] = ScratchSymbols - 1;
        const std::size_t tableAt = symbolsAt + symbols * sizeof(Elf64_Sym);
        library.Bytes.resize(tableAt + table.size() * sizeof(std::uint32_t), '\0');
        for (std::size_t i = 0; i < table.size(); ++i) {
            Put(library.Bytes, tableAt + i * sizeof(std::uint32_t), table[i]);
        }
        Put(library.Bytes, library.Dynamic + HashEntry * sizeof(Elf64_Dyn), Elf64_Dyn{DT_HASH, {tableAt}});
        LoadReaches(library, library.Bytes.size());
    };
}

// GNU: no entry of the chain has the bit that ends it, and the wide entry
// point's hash differs: the chain runs on to the end of the file.
void GnuChainWithoutEnd(Scratch& library) {
    for (std::size_t entry = 0; entry < ScratchSymbols - 1; ++entry) {
        SetChain(library, entry, ChainAt(library, entry) & ~1U);
    }
    SetChain(library, 2, ChainAt(library, 2) ^ 2U);
}

// The same, with a page more of the segment after the table whose last entry
// ends the chain: a chain entry is 4 bytes, a symbol 24, so that end lies past
// the symbols that the segment holds.
void GnuChainEndsPastTheSymbols(Scratch& library) {
    GnuChainWithoutEnd(library);
    library.Bytes.append(4096, '\0');
    Put(library.Bytes, library.Bytes.size() - sizeof(std::uint32_t), std::uint32_t{1});
    LoadReaches(library, library.Bytes.size());
}

// The same, the chain ending past MostSymbols, within the symbols that the
// segment holds in a sparse file.
void GnuChainEndsPastMostSymbols(Scratch& library) {
    GnuChainWithoutEnd(library);
    const std::size_t end = library.Chain + (db::MostSymbols + 8) * sizeof(std::uint32_t);
    library.Bytes.resize(end + sizeof(std::uint32_t), '\0');
    Put(library.Bytes, end, std::uint32_t{1});
    LoadReaches(library, PastMostSymbols);
}

// SysV: one bucket for the most symbols a file is read for, its chain leading
// through all of them in scattered order before it ends: the loader would
// take seconds to look a name up in it.
void SysvOneBucketForMostSymbols(Scratch& library) {
    constexpr std::uint32_t symbols = db::MostSymbols;
    Put(library.Bytes, library.Hash + sizeof(std::uint32_t), symbols);
    library.Bytes.resize(library.Chain + symbols * sizeof(std::uint32_t), '\0');
    // Symbol k * 7 (mod the count) leads to symbol (k + 1) * 7: each once.
    const auto at = [](std::uint32_t k) { return static_cast<std::uint32_t>(k * 7ULL % symbols); };
    Put(library.Bytes, library.Hash + 2 * sizeof(std::uint32_t), at(1));
    for (std::uint32_t k = 1; k + 1 < symbols; ++k) {
        SetChain(library, at(k), at(k + 1));
    }
    SetChain(library, at(symbols - 1), 0);
    LoadReaches(library, PastMostSymbols);
}

// GNU: the chain ends, within the symbols that the segment holds, after more
// entries than a table of one bucket for them may have.
void GnuChainLongerThanALibrarys(Scratch& library) {
    GnuChainWithoutEnd(library);
    const std::size_t entries = db::MostChainEntries(db::MostSymbolsPerBucket) + 1;
    library.Bytes.resize(library.Chain + (entries + 8) * sizeof(Elf64_Sym), '\0');
    SetChain(library, entries - 1, 1);
    LoadReaches(library, library.Bytes.size());
}

// GNU: the chain ends at symbol 2, before the wide entry point.
void GnuChainEndsBeforeTheName(Scratch& library) {
    SetChain(library, 1, ChainAt(library, 1) | 1U);
}

// The string table ends before the wide entry point's name does: its NUL is
// past DT_STRSZ.
void StringsEndWithinTheName(Scratch& library) {
    auto size = At<Elf64_Dyn>(library.Bytes, library.Dynamic + StringsSizeEntry * sizeof(Elf64_Dyn));
    size.d_un.d_val =
        library.WideName + std::strlen("SQLExecDirectW") -
        At<Elf64_Dyn>(library.Bytes, library.Dynamic + StringsEntry * sizeof(Elf64_Dyn)).d_un.d_ptr;
    Put(library.Bytes, library.Dynamic + StringsSizeEntry * sizeof(Elf64_Dyn), size);
}

// The dynamic segment ends before its DT_NULL, which the loadable segment
// still holds.
void DynamicSegmentEndsBeforeItsEnd(Scratch& library) {
    const std::size_t at = sizeof(Elf64_Ehdr) + DynamicHeader * sizeof(Elf64_Phdr);
    auto dynamic = At<Elf64_Phdr>(library.Bytes, at);
    dynamic.p_filesz = dynamic.p_memsz = EndEntry * sizeof(Elf64_Dyn);
    Put(library.Bytes, at, dynamic);
}

// Program headers moved to the end of the file: count copies of the loadable
// segment, then the dynamic segment and the stack's.
std::function<void(Scratch&)> LoadableSegments(std::size_t count) {
    return [count](Scratch& library) {
        const auto header = At<Elf64_Ehdr>(library.Bytes, 0);
        const auto segment = [&](ScratchHeader which) {
            return At<Elf64_Phdr>(library.Bytes, header.e_phoff + which * sizeof(Elf64_Phdr));
        };
        std::vector<Elf64_Phdr> headers(count, segment(LoadHeader));
        headers.push_back(segment(DynamicHeader));
        headers.push_back(segment(StackHeader));
        auto moved = header;
        moved.e_phoff = library.Bytes.size();
        moved.e_phnum = static_cast<Elf64_Half>(headers.size());
        library.Bytes.append(reinterpret_cast<const char*>(headers.data()),
                             headers.size() * sizeof(Elf64_Phdr));
        Put(library.Bytes, 0, moved);
    };
}

void Unaltered(Scratch&) {}

// The bytes of a library the build made, crafted; of one written from scratch,
// crafted.
std::function<std::string()> Of(const char* library, std::function<std::string(std::string)> craft) {
    return [=] { return craft(FileBytes(library)); };
}

std::function<std::string()> FromScratch(HashStyle style, std::function<void(Scratch&)> craft) {
    return [=] {
        Scratch library = Written(style);
        craft(library);
        return library.Bytes;
    };
}

struct CraftedFile {
    const char* Name;
    std::function<std::string()> Bytes;
    std::uintmax_t Size = 0; // the file made this long, with a hole, where not 0
    std::string Answer;      // "wide", "narrow", or the end of the refusal
};

void PrintTo(const CraftedFile& c, std::ostream* out) {
    *out << c.Name;
}

std::string UsableAnswer(const db::OdbcDriver& driver) {
    try {
        return db::UsableDriverLibrary(driver).Narrow ? "narrow" : "wide";
    } catch (const db::DbError& error) {
        return error.Description;
    }
}

std::string Refusal(const std::string& driver, const std::string& file, const std::string& why) {
    return "The ODBC driver \"" + driver + "\" cannot be used: its library \"" + file + "\" " + why;
}

class CraftedDriverFile : public testing::TestWithParam<CraftedFile> {};

// The file is read in a child process, so that a reading without end fails
// its case instead of hanging the program. A file refused is refused as well
// at a real connect, through a data source that names it, before the driver
// manager loads it (its load of a file cut short ends the process; of a hash
// chain that loops, does not end).
TEST_P(CraftedDriverFile, IsReadWithinTheSegmentsTheLoaderReads) {
    const CraftedFile& crafted = GetParam();
    TestDatabases::TemporaryFolder folder;
    const fs::path file = folder.Path() / (std::string(crafted.Name) + ".so");
    std::ofstream(file, std::ios::binary) << crafted.Bytes();
    if (crafted.Size != 0) {
        fs::resize_file(file, crafted.Size);
    }
    const std::string answer = AnswerFromChild([&] { return UsableAnswer({"Crafted", file.string()}); });
    if (crafted.Answer == "wide" || crafted.Answer == "narrow") {
        EXPECT_EQ(answer, crafted.Answer);
        return;
    }
    EXPECT_EQ(answer, Refusal("Crafted", file.string(), crafted.Answer));
    const TestDatabases::DataSources sources(std::string("[") + crafted.Name + "]\nDriver=" + file.string() +
                                             "\n");
    EXPECT_EQ(
        AnswerFromChild([&] { return TestDatabases::OpenError(std::string("DSN=") + crafted.Name + ";"); }),
        Refusal(file.string(), file.string(), crafted.Answer));
}

constexpr std::uintmax_t ThreeGigabytes = std::uintmax_t{3} << 30;
constexpr const char* CutShort = "is cut short: its loadable segments reach past the end of the file.";
constexpr const char* UnendedChain = "has a hash table whose chains do not end within its symbols, so the "
                                     "system's loader would not finish looking a name up in it.";
constexpr const char* UnendedDynamic = "has a dynamic segment whose entries do not end within it, so the "
                                       "system's loader would read past it.";
constexpr const char* LongChain = "has a hash table with longer chains than a library has, which the "
                                  "system's loader would take long to look a name up in.";
const std::string ManyLoads = "has more than " + std::to_string(db::MostLoadableSegments) +
                              " loadable segments, more than a library has.";

INSTANTIATE_TEST_SUITE_P(
    Files, CraftedDriverFile,
    testing::Values(
        CraftedFile{"gnuhash", Of(HALVEK_WIDE_LIBRARY, Unchanged), 0, "wide"},
        CraftedFile{"sysvhash", Of(HALVEK_WIDE_LIBRARY_SYSV, Unchanged), 0, "wide"},
        CraftedFile{"withoutwide", Of(HALVEK_MARKER_LIBRARY, Unchanged), 0, "narrow"},
        CraftedFile{"cutinhalf", Of(HALVEK_WIDE_LIBRARY, CutInHalf), 0, CutShort},
        CraftedFile{"nosectionheaders", Of(HALVEK_WIDE_LIBRARY, WithoutSectionHeaders), 0, "wide"},
        CraftedFile{"nosectionheaderssysv", Of(HALVEK_WIDE_LIBRARY_SYSV, WithoutSectionHeaders), 0, "wide"},
        CraftedFile{"hugesectioncount", Of(HALVEK_WIDE_LIBRARY, WithHugeSectionCount), 0, "wide"},
        CraftedFile{"stringswithoutnul", Of(HALVEK_WIDE_LIBRARY, WithStringsWithoutNul), 0, "narrow"},
        CraftedFile{"stringswithoutnulsysv", Of(HALVEK_WIDE_LIBRARY_SYSV, WithStringsWithoutNul), 0,
                    "narrow"},
        CraftedFile{"sparsehuge", Of(HALVEK_WIDE_LIBRARY, Unchanged), ThreeGigabytes, "wide"},
        CraftedFile{"loadpasttheend", Of(HALVEK_WIDE_LIBRARY, WithLoadPastTheEnd), 0, CutShort},
        CraftedFile{"nodynamicsegment", Of(HALVEK_WIDE_LIBRARY, WithoutDynamicSegment), 0,
                    "has no dynamic segment, so the system cannot load it as a library."},
        CraftedFile{"notelf", Of(HALVEK_WIDE_LIBRARY, [](std::string) { return std::string("text"); }), 0,
                    "narrow"},
        CraftedFile{"scratchgnu", FromScratch(HashStyle::Gnu, Unaltered), 0, "wide"},
        CraftedFile{"scratchsysv", FromScratch(HashStyle::Sysv, Unaltered), 0, "wide"},
        CraftedFile{"sysvchainloops", FromScratch(HashStyle::Sysv, SysvChainLoops), 0, UnendedChain},
        CraftedFile{"sysvchainleadspastitstable", FromScratch(HashStyle::Sysv, SysvChainLeadsPastItsTable), 0,
                    UnendedChain},
        CraftedFile{"sysvchainleadspastthesymbols",
                    FromScratch(HashStyle::Sysv, SysvChainLeadsPastTheSymbols), 0, UnendedChain},
        CraftedFile{"sysvchainleadspastmostsymbols",
                    FromScratch(HashStyle::Sysv, SysvChainLeadsPastMostSymbols), PastMostSymbols, LongChain},
        CraftedFile{"sysvonebucketformostsymbols", FromScratch(HashStyle::Sysv, SysvOneBucketForMostSymbols),
                    PastMostSymbols, LongChain},
        CraftedFile{"gnuchainwithoutend", FromScratch(HashStyle::Gnu, GnuChainWithoutEnd), 0, UnendedChain},
        CraftedFile{"gnuchainendspastthesymbols", FromScratch(HashStyle::Gnu, GnuChainEndsPastTheSymbols), 0,
                    UnendedChain},
        CraftedFile{"gnuchainendspastmostsymbols", FromScratch(HashStyle::Gnu, GnuChainEndsPastMostSymbols),
                    PastMostSymbols, LongChain},
        CraftedFile{"gnuchainlongerthanalibrarys", FromScratch(HashStyle::Gnu, GnuChainLongerThanALibrarys),
                    0, LongChain},
        CraftedFile{"sysvchainaslongasalibrarys",
                    FromScratch(HashStyle::Sysv, SysvChainReachingTheNameAfter(db::MostChainEntries(1) - 1)),
                    0, "wide"},
        CraftedFile{"sysvchainlongerthanalibrarys",
                    FromScratch(HashStyle::Sysv, SysvChainReachingTheNameAfter(db::MostChainEntries(1))), 0,
                    LongChain},
        CraftedFile{"gnuchainendsbeforethename", FromScratch(HashStyle::Gnu, GnuChainEndsBeforeTheName), 0,
                    "narrow"},
        CraftedFile{"stringsendwithinthename", FromScratch(HashStyle::Gnu, StringsEndWithinTheName), 0,
                    "narrow"},
        CraftedFile{"dynamicsegmentendsbeforeitsend",
                    FromScratch(HashStyle::Gnu, DynamicSegmentEndsBeforeItsEnd), 0, UnendedDynamic},
        CraftedFile{"mostloadablesegments",
                    FromScratch(HashStyle::Gnu, LoadableSegments(db::MostLoadableSegments)), 0, "wide"},
        CraftedFile{"onemoreloadablesegment",
                    FromScratch(HashStyle::Gnu, LoadableSegments(db::MostLoadableSegments + 1)), 0,
                    ManyLoads},
        CraftedFile{"everyheaderaloadablesegment", FromScratch(HashStyle::Gnu, LoadableSegments(0xffff - 2)),
                    0, ManyLoads}),
    [](const testing::TestParamInfo<CraftedFile>& info) { return std::string(info.param.Name); });

// The library written from scratch is one that the loader loads and finds the
// wide entry point in, through either hash table, and no name it lacks: the
// crafted files differ from it only where their case says.
TEST(DriverLibrary, TheLibraryWrittenFromScratchIsOneTheLoaderLoads) {
    for (const HashStyle style : {HashStyle::Gnu, HashStyle::Sysv}) {
        TestDatabases::TemporaryFolder folder;
        const fs::path file = folder.Path() / "scratch.so";
        std::ofstream(file, std::ios::binary) << Written(style).Bytes;
        EXPECT_EQ(AnswerFromChild([&]() -> std::string {
                      void* const library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
                      if (library == nullptr) {
                          return dlerror();
                      }
                      return dlsym(library, "SQLExecDirectW") != nullptr &&
                                     dlsym(library, "Filler1") != nullptr &&
                                     dlsym(library, "SQLExecDirect") == nullptr
                                 ? "found"
                                 : "not found";
                  }),
                  "found");
    }
}

// The file is read, never loaded: none of its code runs before the driver
// manager loads it for a connect.
TEST(DriverLibrary, ReadingTheEntryPointsRunsNoCodeOfTheFile) {
    TestDatabases::TemporaryFolder folder;
    const fs::path marker = folder.Path() / "loaded";
    const ScopedVariable markerFile("HALVEK_MARKER_FILE", marker.c_str());
    const db::DriverLibrary library = db::UsableDriverLibrary({"Marker", HALVEK_MARKER_LIBRARY});
    EXPECT_TRUE(library.Narrow);
    EXPECT_FALSE(fs::exists(marker));
}

// The check after a connect: true only for a file that is loaded, which then
// stays loaded when whoever loaded it lets it go.
TEST(DriverLibrary, KeepIfLoadedKeepsOnlyALoadedFile) {
    TestDatabases::TemporaryFolder folder;
    const fs::path file = folder.Path() / "kept.so";
    fs::copy_file(HALVEK_WIDE_LIBRARY, file);
    EXPECT_FALSE(db::odbc::KeepIfLoaded(file.string()));
    EXPECT_EQ(dlopen(file.c_str(), RTLD_LAZY | RTLD_NOLOAD), nullptr) << "the check loaded the file";
    void* const loaded = dlopen(file.c_str(), RTLD_NOW);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(db::odbc::KeepIfLoaded(file.string()));
    EXPECT_TRUE(db::odbc::KeepIfLoaded(file.string()));
    dlclose(loaded);
    void* const still = dlopen(file.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    EXPECT_NE(still, nullptr) << "the file was not kept";
    if (still != nullptr) {
        dlclose(still);
    }
}

} // namespace
