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
    UnendedSave,    // a save of it that did not end left its files beside it
    NotAFile,       // names a pipe, a socket or a device: no data file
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

// What a project word's path names, one of the project kinds above: a
// regular file (through links), a save's left-overs beside the file or
// where it is missing, a special file; anything else, a folder included, is
// a missing project.
CommandWordKind ProjectFileKind(const std::filesystem::path& path);

// Classifies the arguments. A relative project path is taken from
// currentFolder; ProjectKind looks it up as ProjectFileKind does.
CommandLineReading
ReadCommandLine(const std::vector<std::string>& arguments,
                const std::function<CommandWordKind(const std::filesystem::path&)>& ProjectKind,
                const std::filesystem::path& currentFolder);

// The same for the program's own arguments: files looked up on the file
// system, relative paths from the current folder.
CommandLineReading ReadProgramCommandLine(const std::vector<std::string>& arguments);

// The text of the box for an invalid word.
std::string InvalidWordText(const std::string& word);
