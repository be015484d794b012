#pragma once

#include <functional>
#include <memory>
#include <string>

class ClassEditorLauncher;
class MOXProject;
class QAction;

// The windows and tree services that the main window's commands call and
// that come with their own work. While one is empty its command changes
// nothing and writes "Not available yet." into the "Status" panel; the work
// that brings it fills it.
struct MainWindowParts {
    // The connection dialog on the project: FormMode 0 a new connection, 1
    // edit the existing one.
    std::function<void(MOXProject& Project, int FormMode)> frmODBCLogon;
    // A help message the user can switch off.
    std::function<void(const std::string& WarningText, int WarningNumber)> frmWarning;
    // What a double click on the preview list does.
    std::function<void()> frmZoom;
    std::function<void()> frmBug;
    std::function<void()> frmAbout;
    // The pane toggles, given the chosen tool: its check mark decides.
    std::function<void(QAction* Tool)> ViewDataSourceTables;
    std::function<void(QAction* Tool)> ViewNavigator;
    std::function<void(QAction* Tool)> ViewPreviewPane;
    // The start dialog, modal over the main window.
    std::function<void()> frmStartup;
    // The generation wizard, modal.
    std::function<void()> frmGenCode;
    // The class editor, modal; a fresh dialog for every request.
    std::shared_ptr<ClassEditorLauncher> frmAddEditClass;
    // The project properties, modal; answers Cancelled.
    std::function<bool(bool MTSProperties)> frmProjectProperties;
    std::function<void()> frmOptions;
    // The project tree.
    std::function<void()> DisplayClasses;
    std::function<void()> ExpandAllNodes;
    std::function<void()> treMain_DblClick;
    std::function<void()> DeleteSelectedClass;
    // Starts editing the selected node's label.
    std::function<void()> StartLabelEdit;
};
