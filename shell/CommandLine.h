#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// What the program's arguments ask for at start. Each argument is one word;
// an empty argument is none.
enum class CommandWordKind {
    Project,        // ends with ".jov" (exact case) and names an existing file
    MissingProject, // ends with ".jov" but names no file: nothing happens for it
    Switch,         // "/C", "/DEBUG", "/DELETE" or "/NOSPLASH", whole, any case
    Folder,         // begins with "/" or holds ":\" or "\\"
    Invalid,        // anything else, a relative path included
};

struct CommandWord {
    CommandWordKind Kind;
    std::string Text; // the argument as given
    std::string Path; // a project's absolute path; a folder with its separator
};

struct CommandLineReading {
    std::vector<CommandWord> Words; // in the order given
    bool Compile = false;           // "/C" in exact case
    bool NoSplash = false;          // "/NOSPLASH"
    bool DebugMode = false;         // "/DEBUG"
    bool DeleteFirst = false;       // "/DELETE"
    // As the words leave it: a found project with "/C" sets it, a later
    // invalid word clears it again.
    bool UnattendedRun = false;
    // The last folder word; an invalid word empties it.
    std::string OutputFolder;
};

// Classifies the arguments. A relative project path is taken from
// currentFolder; FileExists looks it up.
CommandLineReading ReadCommandLine(const std::vector<std::string>& arguments,
                                   const std::function<bool(const std::filesystem::path&)>& FileExists,
                                   const std::filesystem::path& currentFolder);

// The same for the program's own arguments: files looked up on the file
// system, relative paths from the current folder.
CommandLineReading ReadProgramCommandLine(const std::vector<std::string>& arguments);

// The text of the box for an invalid word.
std::string InvalidWordText(const std::string& word);
