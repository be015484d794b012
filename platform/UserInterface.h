#pragma once

#include <optional>
#include <string>

// The one boundary through which the program's logic talks to the person in
// front of it: message boxes, the mouse pointer, the top-most layer of a
// window and the services of the main window. The window code implements it
// with Qt; tests use a recording double.

enum class MsgButtons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgResult { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
enum class MousePointer { Default, Hourglass };

// A window of the program as the platform knows it; null for none.
using WindowHandle = void*;

struct MessageBoxRequest {
    std::string Text;
    std::string Title; // empty: the program's title shows
    MsgButtons Buttons = MsgButtons::OK;
    MsgIcon Icon = MsgIcon::None;
    int DefaultButton = 1; // 1-based among the box's buttons
    // A box that must still be shown during an unattended run; every other
    // box is written to standard error there and answered with its default.
    bool ShowWhenUnattended = false;
    // The text holds a path's own bytes (UTF-8 on Linux), shown as they are
    // rather than read as Windows-1252.
    bool TextInFileSystemBytes = false;
};

// The answer a box gives when nobody presses a button: its default button.
MsgResult DefaultAnswer(const MessageBoxRequest& request);

// What the main window's common file dialog is asked to show.
struct FileDialogRequest {
    std::string DefaultExt;
    std::string Filter; // pairs of caption and pattern, "|" between them
    std::string DialogTitle;
    long Flags = 0;
    std::string InitDir;  // empty: the dialog's own choice
    std::string FileName; // the file name proposed; empty for none
};

// The file chosen in the dialog.
struct FileDialogChoice {
    std::string FileName;  // the full path
    std::string FileTitle; // the name without its folder
};

class UserInterface {
public:
    virtual ~UserInterface() = default;

    virtual MsgResult MessageBox(const MessageBoxRequest& request) = 0;
    virtual void SetMousePointer(MousePointer pointer) = 0;
    // Puts the window on the top-most layer or takes it off, without moving,
    // sizing or activating it.
    virtual void SetWindowTopMost(WindowHandle window, bool topMost) = 0;
    // Serves the window events that are waiting, once, so that a long
    // operation keeps the windows alive.
    virtual void ProcessEvents() {}

    // Services of the main window. They do nothing until the main window
    // exists and its implementation takes them over.

    // Rebuilds the recent-file entries of the main window's file menu.
    virtual void LoadRecentList() {}
    // Sets the main window's commands for a selection state (2: a project
    // just opened).
    virtual void SetMenus(int /*SelectedItem*/) {}
    // The common file dialog; none when the user cancels.
    virtual std::optional<FileDialogChoice> ShowOpen(const FileDialogRequest& /*request*/) {
        return std::nullopt;
    }
    virtual std::optional<FileDialogChoice> ShowSave(const FileDialogRequest& /*request*/) {
        return std::nullopt;
    }
    // The user's documents folder; empty while unknown.
    virtual std::string DocumentsFolder() { return {}; }
    // The loading window: shown modeless on the top-most layer, then
    // repainted after pending window messages are served once.
    virtual void ShowLoadingWindow() {}
    // Sets and repaints the loading window's text, also while it is hidden.
    virtual void SetLoadingText(const std::string& /*text*/) {}
    virtual void UnloadLoadingWindow() {}
};
