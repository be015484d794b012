#pragma once

#include "ProgramContext.h"
#include "UserInterface.h"

#include <QString>
#include <memory>

class CommandBar;
class QWidget;
class frmLoading;

// The user-interface boundary on Qt: boxes, the hourglass, the top-most
// layer, file dialogs and the loading window. Without a display (Qt's
// minimal or offscreen platform) a box writes its title and text to standard
// error and takes its default answer.
class QtUserInterface : public UserInterface {
public:
    // The context gives boxes without a title the product title and tells
    // the windows what is loaded; set it before the first box.
    void SetContext(ProgramContext& context) { context_ = &context; }
    // The window that owns the dialogs; null for none.
    void SetMainWindow(QWidget* window) { mainWindow_ = window; }
    // The main window's command bar, which SetMenus sets; null for none.
    void SetCommandBar(CommandBar* bar) { commandBar_ = bar; }

    MsgResult MessageBox(const MessageBoxRequest& request) override;
    void SetMousePointer(MousePointer pointer) override;
    void SetWindowTopMost(WindowHandle window, bool topMost) override;
    void ProcessEvents() override;
    void SetMenus(int SelectedItem) override;
    void LoadRecentList() override;
    std::optional<FileDialogChoice> ShowOpen(const FileDialogRequest& request) override;
    std::optional<FileDialogChoice> ShowSave(const FileDialogRequest& request) override;
    std::string DocumentsFolder() override;
    void ShowLoadingWindow() override;
    void SetLoadingText(const std::string& text) override;
    void UnloadLoadingWindow() override;

private:
    std::optional<FileDialogChoice> ShowFileDialog(const FileDialogRequest& request, bool saving);
    frmLoading* LoadingWindow();

    ProgramContext* context_ = nullptr;
    QWidget* mainWindow_ = nullptr;
    CommandBar* commandBar_ = nullptr;
};

// Whether the program runs on one of Qt's platforms that show nobody a
// window: the minimal one it picks without a display, or the offscreen one.
bool ShownToNobody();

// A "caption|pattern|caption|pattern" filter in Qt's form: "caption
// (pattern)" entries joined by ";;"; "*.*" matches every file name ("*") and
// patterns split at ";" are separated by blanks.
QString QtFileFilter(const std::string& filter);

// A box's text as it shows: Windows-1252 text converted, a path's bytes as
// they are.
QString MessageBoxText(const MessageBoxRequest& request);
