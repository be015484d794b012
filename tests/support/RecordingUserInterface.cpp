#include "RecordingUserInterface.h"

MsgResult RecordingUserInterface::MessageBox(const MessageBoxRequest& request) {
    Boxes.push_back(request);
    if (Answers.empty()) {
        return DefaultAnswer(request);
    }
    const MsgResult answer = Answers.front();
    Answers.pop_front();
    return answer;
}
