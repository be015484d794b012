#include "CommandLine.h"

#include "AsciiCase.h"
#include "Blanks.h"

namespace {

bool IsSwitch(std::string_view word, std::string_view name) {
    return AsciiCase::Equal(TrimBlanks(word), name);
}

bool IsSwitchWord(std::string_view word) {
    return IsSwitch(word, "/C") || IsSwitch(word, "/DEBUG") || IsSwitch(word, "/DELETE") ||
           IsSwitch(word, "/NOSPLASH");
}

bool IsProjectWord(std::string_view word) {
    return word.size() >= 4 && word.substr(word.size() - 4) == ".jov";
}

bool IsFolderWord(std::string_view word) {
    return word.front() == '/' || word.find(":\\") != std::string_view::npos ||
           word.find("\\\\") != std::string_view::npos;
}

std::string WithSeparator(const std::string& folder) {
    const char separator = folder.front() == '/' ? '/' : '\\';
    return folder.back() == separator ? folder : folder + separator;
}

} // namespace

CommandLineReading ReadCommandLine(const std::vector<std::string>& arguments,
                                   const std::function<bool(const std::filesystem::path&)>& FileExists,
                                   const std::filesystem::path& currentFolder) {
    CommandLineReading reading;
    for (const std::string& word : arguments) {
        reading.Compile = reading.Compile || TrimBlanks(word) == "/C";
        reading.NoSplash = reading.NoSplash || IsSwitch(word, "/NOSPLASH");
        reading.DebugMode = reading.DebugMode || IsSwitch(word, "/DEBUG");
        reading.DeleteFirst = reading.DeleteFirst || IsSwitch(word, "/DELETE");
    }
    for (const std::string& word : arguments) {
        if (word.empty()) {
            continue;
        }
        if (IsProjectWord(word)) {
            const std::filesystem::path path = (currentFolder / word).lexically_normal();
            const bool found = FileExists(path);
            reading.Words.push_back(
                {found ? CommandWordKind::Project : CommandWordKind::MissingProject, word, path.string()});
            reading.UnattendedRun = reading.UnattendedRun || (found && reading.Compile);
        } else if (IsSwitchWord(word)) {
            reading.Words.push_back({CommandWordKind::Switch, word, {}});
        } else if (IsFolderWord(word)) {
            reading.OutputFolder = WithSeparator(word);
            reading.Words.push_back({CommandWordKind::Folder, word, reading.OutputFolder});
        } else {
            reading.Words.push_back({CommandWordKind::Invalid, word, {}});
            reading.OutputFolder.clear();
            reading.UnattendedRun = false;
        }
    }
    return reading;
}

CommandLineReading ReadProgramCommandLine(const std::vector<std::string>& arguments) {
    std::error_code noFolder; // a relative project path then names no file
    return ReadCommandLine(
        arguments,
        [](const std::filesystem::path& path) {
            std::error_code ignored;
            return std::filesystem::is_regular_file(path, ignored);
        },
        std::filesystem::current_path(noFolder));
}

std::string InvalidWordText(const std::string& word) {
    return "Invalid Auto Compile Path in command line. \r\n" + word + " is not a valid path.";
}
