#pragma once

#include "UserInterface.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Records every box, pointer change and window service called; answers
// boxes from a queue of answers, or with each box's default when the queue
// is empty.
class RecordingUserInterface : public UserInterface {
public:
    MsgResult MessageBox(const MessageBoxRequest& request) override;
    void SetMousePointer(MousePointer pointer) override { Pointers.push_back(pointer); }
    void SetWindowTopMost(WindowHandle window, bool topMost) override {
        TopMostCalls.push_back({window, topMost});
    }
    void ProcessEvents() override { ++EventPasses; }
    void LoadRecentList() override { ++RecentListLoads; }
    void SetMenus(int SelectedItem) override { MenuStates.push_back(SelectedItem); }
    std::optional<FileDialogChoice> ShowOpen(const FileDialogRequest& request) override;
    std::optional<FileDialogChoice> ShowSave(const FileDialogRequest& request) override;
    std::string DocumentsFolder() override { return Documents; }
    void ShowLoadingWindow() override { LoadingWindow.push_back("Show"); }
    void SetLoadingText(const std::string& text) override { LoadingWindow.push_back("Text: " + text); }
    void UnloadLoadingWindow() override { LoadingWindow.push_back("Unload"); }

    struct TopMostCall {
        WindowHandle Window;
        bool TopMost;
    };

    std::deque<MsgResult> Answers;
    std::vector<MessageBoxRequest> Boxes;
    // Called as each box shows, while the user would look at it.
    std::function<void(const MessageBoxRequest&)> WhileBoxShows;
    std::vector<MousePointer> Pointers;
    std::vector<TopMostCall> TopMostCalls;
    int EventPasses = 0;
    int RecentListLoads = 0;
    std::vector<int> MenuStates;
    // File dialogs answer from this queue; an empty queue cancels.
    std::deque<std::optional<FileDialogChoice>> FileChoices;
    std::vector<FileDialogRequest> FileDialogs;
    std::string Documents;
    std::vector<std::string> LoadingWindow; // "Show", "Text: ..." and "Unload", in order

private:
    std::optional<FileDialogChoice> NextFileChoice(const FileDialogRequest& request);
};
