/*
 * Test harness for whole generation runs: a scripted answerer for file conflicts, and a fixture
 * that points the generator at a fresh output folder and turns each of its events into a line of
 * text. The constructor wires the resolver and four event listeners into one shared events list.
 * Conflict questions and progress therefore appear interleaved in the order they happened.
 * Generate runs the generator; Files, Content and EventsStartingWith read the folder and the log
 * back afterwards.
 */
#include "RunFixture.h"

#include "Fixtures.h"

#include <fstream>

// Records the question before choosing an answer, so every call is counted even once the script
// has run out. Answers are used front to back, each one once.
long ScriptedConflictResolver::ResolveConflict(const std::string& FullPath, const std::string& FileName) {
    Asked.push_back(FileName);
    Paths.push_back(FullPath);
    if (Log != nullptr) {
        Log->push_back("ResolveConflict(" + FileName + ")");
    }
    if (Answers.empty()) {
        return 0;
    }
    const long answer = Answers.front();
    Answers.pop_front();
    return answer;
}

RunFixture::RunFixture() {
    // create_directory makes only the last path part and leaves an existing folder as it is, so
    // the temporary folder must already exist.
    std::filesystem::create_directory(folder);
    generator.ConflictResolver = &resolver;
    resolver.Log = &events;
    generator.Progress.AddListener(
        [this](int percentage) { events.push_back("Progress(" + std::to_string(percentage) + ")"); });
    generator.StatusChanged.AddListener([this](int step, const std::string& message) {
        events.push_back("StatusChanged(" + std::to_string(step) + ", " + message + ")");
    });
    generator.OperationAborted.AddListener(
        [this](const std::string& warnings) { events.push_back("OperationAborted(" + warnings + ")"); });
    generator.OperationComplete.AddListener(
        [this](const std::string& warnings) { events.push_back("OperationComplete(" + warnings + ")"); });
}

void RunFixture::Generate(long fileHandling, bool autoCompile) {
    generator.GenerateCode(*project, *classes, folder, fileHandling, autoCompile);
}

std::map<std::string, std::string> RunFixture::Files() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Keys are bare file names, not paths, and only the direct entries of the folder are read.
        files[entry.path().filename().string()] = FileBytes(entry.path());
    }
    return files;
}

void RunFixture::PutFile(const std::string& name, const std::string& content) const {
    // Binary mode keeps line endings exactly as given, so the generator meets the same bytes the
    // test wrote.
    std::ofstream(folder + "/" + name, std::ios::binary) << content;
}

std::string RunFixture::Content(const std::string& name) const {
    const auto files = Files();
    const auto found = files.find(name);
    // The placeholder lets a comparison fail with a readable value when the file was not written.
    return found == files.end() ? "<missing>" : found->second;
}

std::vector<std::string> RunFixture::EventsStartingWith(const std::string& text) const {
    std::vector<std::string> found;
    for (const std::string& event : events) {
        // rfind from position 0 can only match at the start, so this is a prefix test.
        if (event.rfind(text, 0) == 0) {
            found.push_back(event);
        }
    }
    return found;
}

std::vector<std::string> SupportFileNames() {
    return {"SalesData.vbp", "TestSalesData.vbp", "TestSalesData.vbg",
            "frmTest.frm",   "Globals.Bas",       "SalesWrapper.cls"};
}
