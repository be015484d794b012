#include "db/DriverLibrary.h"
#include "TestDatabases.h"
#include "db/DbError.h"
#include "db/Odbc.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <elf.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

// A driver's library file is read before the connect as the loader would
// read it, without loading it: whether it takes wide text, and whether the
// driver manager could load it at all without ending the process. The files
// are crafted from a small library that defines the wide entry point.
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

std::string CutInHalf(std::string bytes) {
    bytes.resize(bytes.size() / 2);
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

struct CraftedFile {
    const char* Name;
    const char* Library;
    std::function<std::string(std::string)> Craft;
    std::uintmax_t Size = 0; // the file made this long, with a hole, where not 0
    const char* Answer;      // "wide", "narrow", or the end of the refusal
};

void PrintTo(const CraftedFile& c, std::ostream* out) {
    *out << c.Name;
}

class CraftedDriverFile : public testing::TestWithParam<CraftedFile> {};

TEST_P(CraftedDriverFile, IsReadWithinTheSegmentsTheLoaderReads) {
    const CraftedFile& crafted = GetParam();
    TestDatabases::TemporaryFolder folder;
    const fs::path file = folder.Path() / (std::string(crafted.Name) + ".so");
    std::ofstream(file, std::ios::binary) << crafted.Craft(FileBytes(crafted.Library));
    if (crafted.Size != 0) {
        fs::resize_file(file, crafted.Size);
    }
    std::string answer;
    try {
        answer = db::UsableDriverLibrary({"Crafted", file.string()}).Narrow ? "narrow" : "wide";
    } catch (const db::DbError& error) {
        answer = error.Description;
    }
    const std::string prefix =
        "The ODBC driver \"Crafted\" cannot be used: its library \"" + file.string() + "\" ";
    EXPECT_EQ(answer, answer.starts_with(prefix) ? prefix + crafted.Answer : crafted.Answer);
}

constexpr std::uintmax_t ThreeGigabytes = std::uintmax_t{3} << 30;
constexpr const char* CutShort = "is cut short: its loadable segments reach past the end of the file.";

INSTANTIATE_TEST_SUITE_P(
    Files, CraftedDriverFile,
    testing::Values(
        CraftedFile{"gnuhash", HALVEK_WIDE_LIBRARY, Unchanged, 0, "wide"},
        CraftedFile{"sysvhash", HALVEK_WIDE_LIBRARY_SYSV, Unchanged, 0, "wide"},
        CraftedFile{"withoutwide", HALVEK_MARKER_LIBRARY, Unchanged, 0, "narrow"},
        CraftedFile{"cutinhalf", HALVEK_WIDE_LIBRARY, CutInHalf, 0, CutShort},
        CraftedFile{"nosectionheaders", HALVEK_WIDE_LIBRARY, WithoutSectionHeaders, 0, "wide"},
        CraftedFile{"nosectionheaderssysv", HALVEK_WIDE_LIBRARY_SYSV, WithoutSectionHeaders, 0, "wide"},
        CraftedFile{"hugesectioncount", HALVEK_WIDE_LIBRARY, WithHugeSectionCount, 0, "wide"},
        CraftedFile{"stringswithoutnul", HALVEK_WIDE_LIBRARY, WithStringsWithoutNul, 0, "narrow"},
        CraftedFile{"stringswithoutnulsysv", HALVEK_WIDE_LIBRARY_SYSV, WithStringsWithoutNul, 0, "narrow"},
        CraftedFile{"sparsehuge", HALVEK_WIDE_LIBRARY, Unchanged, ThreeGigabytes, "wide"},
        CraftedFile{"loadpasttheend", HALVEK_WIDE_LIBRARY, WithLoadPastTheEnd, 0, CutShort},
        CraftedFile{"nodynamicsegment", HALVEK_WIDE_LIBRARY, WithoutDynamicSegment, 0,
                    "has no dynamic segment, so the system cannot load it as a library."},
        CraftedFile{"notelf", HALVEK_WIDE_LIBRARY, [](std::string) { return std::string("text"); }, 0,
                    "narrow"}),
    [](const testing::TestParamInfo<CraftedFile>& info) { return std::string(info.param.Name); });

// The file is read, never loaded: none of its code runs before the driver
// manager loads it for a connect.
TEST(DriverLibrary, ReadingTheEntryPointsRunsNoCodeOfTheFile) {
    TestDatabases::TemporaryFolder folder;
    const fs::path marker = folder.Path() / "loaded";
    setenv("HALVEK_MARKER_FILE", marker.c_str(), 1);
    const db::DriverLibrary library = db::UsableDriverLibrary({"Marker", HALVEK_MARKER_LIBRARY});
    unsetenv("HALVEK_MARKER_FILE");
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
