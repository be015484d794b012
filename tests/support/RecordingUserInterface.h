#pragma once

#include "UserInterface.h"

#include <deque>
#include <vector>

// Records every box and pointer change; answers boxes from a queue of
// answers, or with each box's default when the queue is empty.
class RecordingUserInterface : public UserInterface {
public:
    MsgResult MessageBox(const MessageBoxRequest& request) override;
    void SetMousePointer(MousePointer pointer) override { Pointers.push_back(pointer); }
    void SetWindowTopMost(WindowHandle window, bool topMost) override { TopMostCalls.push_back({window, topMost}); }
    void ProcessEvents() override { ++EventPasses; }
    void LoadRecentList() override { ++RecentListLoads; }

    struct TopMostCall {
        WindowHandle Window;
        bool TopMost;
    };

    std::deque<MsgResult> Answers;
    std::vector<MessageBoxRequest> Boxes;
    std::vector<MousePointer> Pointers;
    std::vector<TopMostCall> TopMostCalls;
    int EventPasses = 0;
    int RecentListLoads = 0;
};
