#pragma once

#include "TempFolder.h"
#include "WriterFixture.h"

#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Answers the file-conflict question from a list and records every question.
class ScriptedConflictResolver : public FileConflictResolver {
public:
    long ResolveConflict(const std::string& FullPath, const std::string& FileName) override;

    std::deque<long> Answers;       // none left: 0, overwrite without a backup
    std::vector<std::string> Asked; // the file names
    std::vector<std::string> Paths; // the full paths
    // Where each question is also recorded as "ResolveConflict(<file name>)".
    std::vector<std::string>* Log = nullptr;
};

// A generation run into a fresh folder, with every event of the run recorded
// in order as text: "Progress(1)", "StatusChanged(1, Creates ...)",
// "OperationAborted(...)", "OperationComplete(...)", and the questions of the
// file-conflict dialog among them.
struct RunFixture : WriterFixture {
    TempFolder temp;
    std::string folder = temp.Path().string() + "/out";
    std::vector<std::string> events;
    ScriptedConflictResolver resolver;

    RunFixture();

    void Generate(long fileHandling = FileHandlingMode::BackupAndOverwrite, bool autoCompile = false);

    // Every file of the output folder with its content, by name.
    std::map<std::string, std::string> Files() const;
    void PutFile(const std::string& name, const std::string& content) const;
    std::string Content(const std::string& name) const;
    // The recorded events that begin with the text.
    std::vector<std::string> EventsStartingWith(const std::string& text) const;
};

// The six support files of the fixture's project, by name.
std::vector<std::string> SupportFileNames();
