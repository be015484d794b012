// The driver manager's settings files: which files it reads, a data
// source's section read as it reads it, and its listings kept while the files
// stay unchanged.
#include "db/SettingsFiles.h"

#include "db/ForkLock.h"
#include "db/KeptAnswers.h"
#include "db/Odbc.h"

#include "SameName.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db::odbc {
namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? "" : value;
}

// A user's home folder as the user database gives it; empty where the user
// has no entry there. Read into a buffer of the call's own, grown until the
// entry fits: other threads may ask at the same time. Asked under the fork
// gate: the C library's first look-up reads its list of user databases under
// locks of its own that a fork leaves as they stand, and a child forked
// meanwhile would find one taken for good at its own look-up.
std::string PasswdHome(uid_t user) {
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 1024);
    passwd entry{};
    passwd* found = nullptr;
    AwayFromFork([&] {
        while (getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == ERANGE) {
            buffer.resize(buffer.size() * 2);
        }
    });
    return found != nullptr && found->pw_dir != nullptr ? found->pw_dir : std::string();
}

} // namespace

std::string UserHome() {
    // Never destroyed (see TheListing).
    auto& homes = MadeUnderForkGate<KeptAnswers<std::string, uid_t>, struct UserHomesSite>();
    const std::string home =
        homes.Of(getuid(), PasswdHome, [](const std::string& found) { return !found.empty(); });
    return home.empty() ? Environment("HOME") : home;
}

namespace {

// The settings files the driver manager lists its drivers and data sources
// from, as it finds them: the system folder (ODBCSYSINI, else /etc) with its
// driver file (ODBCINSTINI, else odbcinst.ini) and odbc.ini, the user's file
// (ODBCINI, else .odbc.ini in the user's home folder), and the user's own
// driver file, .odbcinst.ini in the folder HOME names, where HOME is set.
std::vector<std::string> SettingsFiles() {
    const std::string folder = Environment("ODBCSYSINI").empty() ? "/etc" : Environment("ODBCSYSINI");
    const std::string drivers =
        Environment("ODBCINSTINI").empty() ? "odbcinst.ini" : Environment("ODBCINSTINI");
    const std::string user = Environment("ODBCINI");
    std::vector<std::string> files{drivers.starts_with('/') ? drivers : folder + "/" + drivers,
                                   folder + "/odbc.ini", user.empty() ? UserHome() + "/.odbc.ini" : user};
    if (const std::string home = Environment("HOME"); !home.empty()) {
        files.push_back(home + "/.odbcinst.ini");
    }
    return files;
}

// The driver manager trims what isspace calls white space, form feed and
// vertical tab too.
std::string_view TrimBlanks(std::string_view text) {
    constexpr std::string_view WhiteSpace = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(WhiteSpace);
    const std::size_t last = text.find_last_not_of(WhiteSpace);
    return first == std::string_view::npos ? std::string_view() : text.substr(first, last - first + 1);
}

// The driver manager reads a line of a settings file into room of 1,000
// characters, the last its end: it reads a longer one cut.
constexpr std::size_t LongestLine = 999;

// A data source's section in one settings file, read as the driver manager
// reads it: section names and keys in any letter case, names, keys and values
// trimmed, lines that begin with ";" or "#" left out, a line without "=" a
// key with an empty value, each key's first value; none when the file has no
// such section.
std::optional<OdbcDataSource> FileSection(const std::string& file, const std::string& dataSource) {
    std::ifstream in(file);
    bool inSection = false;
    std::optional<OdbcDataSource> section;
    for (std::string line; std::getline(in, line);) {
        const std::string_view text = TrimBlanks(line);
        if (text.starts_with('[') && text.ends_with(']')) {
            // The driver manager trims a section's name: "[ Orders ]" is Orders.
            inSection =
                !section && platform::SameName(TrimBlanks(text.substr(1, text.size() - 2)), dataSource);
            if (inSection) {
                section = OdbcDataSource{dataSource, "", "", {}, {}};
            }
            continue;
        }
        if (!inSection || text.empty() || text.starts_with(';') || text.starts_with('#')) {
            continue;
        }
        // A line without "=" is its key with an empty value.
        const std::size_t equals = std::min(text.find('='), text.size());
        ConnectionPair pair{std::string(TrimBlanks(text.substr(0, equals))),
                            std::string(TrimBlanks(text.substr(std::min(equals + 1, text.size()))))};
        const bool known = std::ranges::any_of(section->Keys, [&](const ConnectionPair& kept) {
            return platform::SameName(kept.Key, pair.Key);
        });
        if (known) {
            continue;
        }
        if (line.size() > LongestLine) {
            section->CutKeys.push_back(pair.Key);
        }
        section->Keys.push_back(std::move(pair));
    }
    return section;
}

// A data source's section as the driver manager finds it: in the user's
// file, else in the system's. Read here, not through the driver manager's
// installer library, which answers from a cache that outlives a change of
// the files by 20 seconds and more.
std::optional<OdbcDataSource> DataSourceSection(const std::string& dataSource) {
    const std::vector<std::string> files = SettingsFiles();
    for (const std::string& file : {files[2], files[1]}) {
        if (std::optional<OdbcDataSource> section = FileSection(file, dataSource)) {
            section->Driver = FindValue(section->Keys, {"Driver"}).value_or("");
            section->Database = FindValue(section->Keys, {"Database"}).value_or("");
            return section;
        }
    }
    return std::nullopt;
}

// Each settings file's name and text; a file that cannot be read is empty.
std::string SettingsText(const std::vector<std::string>& files) {
    std::string text;
    for (const std::string& file : files) {
        std::ifstream in(file, std::ios::binary);
        text += file + '\0' + std::string(std::istreambuf_iterator<char>(in), {}) + '\0';
    }
    return text;
}

// What a file's status tells of its text: a file whose status is unchanged
// is taken as unchanged, unless it was changed within the last seconds
// before it was read, where a file system's coarse clock could give a
// change after the read the same time (Seconds).
struct FileStamp {
    bool Present = false;
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    timespec Modified{};
    timespec Changed{};

    static constexpr long Seconds = 2;

    bool operator==(const FileStamp& other) const {
        return Present == other.Present && Device == other.Device && Inode == other.Inode &&
               Size == other.Size && Same(Modified, other.Modified) && Same(Changed, other.Changed);
    }
    // Changed so shortly before the time given that a later change could
    // carry the same stamp.
    bool Recent(const timespec& now) const { return Present && now.tv_sec - Changed.tv_sec <= Seconds; }

private:
    static bool Same(const timespec& a, const timespec& b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    }
};

std::vector<FileStamp> Stamps(const std::vector<std::string>& files) {
    std::vector<FileStamp> stamps(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        struct stat status {};
        if (stat(files[i].c_str(), &status) == 0) {
            stamps[i] = {.Present = true,
                         .Device = status.st_dev,
                         .Inode = status.st_ino,
                         .Size = status.st_size,
                         .Modified = status.st_mtim,
                         .Changed = status.st_ctim};
        }
    }
    return stamps;
}

timespec Now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

// What is known of the settings files, kept while they stay unchanged.
struct Listing {
    std::string From; // the settings files' names and texts
    std::vector<std::string> Files;
    std::vector<FileStamp> Stamps;
    timespec At{};
    std::vector<OdbcDriver> Drivers;
    std::optional<std::vector<OdbcDataSource>> All;             // once every data source is asked for
    std::map<std::string, std::optional<OdbcDataSource>> Named; // by the name asked for
};

// Never destroyed, as nothing kept for the process here is: a host may call
// while it exits, from a destructor of its own.
ForkSafe<Listing>& TheListing() {
    return MadeUnderForkGate<ForkSafe<Listing>, struct ListingSite>();
}

// Brings the listing up to the settings files as they stand now, and holds
// it locked for the caller. Listing reads and parses the settings files many
// times over, which costs far more than a short call's other work: what is
// kept goes only when a settings file changes. Reading the files at each
// connect costs more system calls than a short call's statements: their
// status is read instead, and their text only when the status changed or
// cannot tell (FileStamp).
ForkSafe<Listing>::Held FollowSettingsFiles() {
    const std::vector<std::string> files = SettingsFiles();
    const std::vector<FileStamp> stamps = Stamps(files);
    ForkSafe<Listing>::Held held = TheListing().Hold();
    Listing& listing = held.Value;
    const bool trusted =
        files == listing.Files && stamps == listing.Stamps &&
        std::ranges::none_of(stamps, [&](const FileStamp& stamp) { return stamp.Recent(listing.At); });
    if (trusted) {
        return held;
    }
    listing.At = Now();
    std::string text = SettingsText(files);
    if (text != listing.From) {
        listing.Drivers = RegisteredDrivers(ProcessEnvironment());
        listing.All.reset();
        listing.Named.clear();
        listing.From = std::move(text);
    }
    listing.Files = files;
    listing.Stamps = stamps;
    return held;
}

} // namespace

OdbcSetup DriverManagerSetup() {
    const ForkSafe<Listing>::Held held = FollowSettingsFiles();
    Listing& listing = held.Value;
    if (!listing.All) {
        listing.All = ListedDataSources(ProcessEnvironment());
        for (OdbcDataSource& source : *listing.All) {
            const std::optional<OdbcDataSource> section = DataSourceSection(source.Name);
            source.Database = section ? section->Database : std::string();
        }
    }
    return {listing.Drivers, *listing.All};
}

OdbcSetup DriverManagerSetup(const std::optional<std::string>& dataSource) {
    const ForkSafe<Listing>::Held held = FollowSettingsFiles();
    Listing& listing = held.Value;
    OdbcSetup setup{listing.Drivers, {}};
    if (!dataSource) {
        return setup;
    }
    auto known = listing.Named.find(*dataSource);
    if (known == listing.Named.end()) {
        known = listing.Named.emplace(*dataSource, DataSourceSection(*dataSource)).first;
    }
    if (known->second) {
        setup.DataSources.push_back(*known->second);
    }
    return setup;
}

} // namespace db::odbc
