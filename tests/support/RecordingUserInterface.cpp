/*
 * Stands in for the user: each call is recorded, then answered from queues the test filled
 * beforehand.
 */
#include "RecordingUserInterface.h"

MsgResult RecordingUserInterface::MessageBox(const MessageBoxRequest& request) {
    // The box is recorded before WhileBoxShows runs, so the callback already sees it in Boxes.
    Boxes.push_back(request);
    if (WhileBoxShows) {
        WhileBoxShows(request);
    }
    if (Answers.empty()) {
        return DefaultAnswer(request);
    }
    const MsgResult answer = Answers.front();
    Answers.pop_front();
    return answer;
}

std::optional<FileDialogChoice> RecordingUserInterface::ShowOpen(const FileDialogRequest& request) {
    return NextFileChoice(request);
}

std::optional<FileDialogChoice> RecordingUserInterface::ShowSave(const FileDialogRequest& request) {
    return NextFileChoice(request);
}

// Open and Save dialogs draw from the one queue, in call order; an empty queue answers as a
// cancel.
std::optional<FileDialogChoice> RecordingUserInterface::NextFileChoice(const FileDialogRequest& request) {
    FileDialogs.push_back(request);
    if (FileChoices.empty()) {
        return std::nullopt;
    }
    auto choice = FileChoices.front();
    FileChoices.pop_front();
    return choice;
}
