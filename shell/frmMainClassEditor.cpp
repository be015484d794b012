#include "ClassEditorShow.h"
#include "SubclassNodes.h"
#include "frmAddEditClass.h"
#include "frmMain.h"

// The class editor on the open project: its tools' dialogs, and the tree for
// the edit commit's check of subclass methods.
std::shared_ptr<JOVClass> frmMain::RunClassEditor(const std::function<void(frmAddEditClass&)>& Settings) {
    return ShowClassEditor(*context_, *Connection, this, [&](frmAddEditClass& editor) {
        editor.Editors = ClassEditorTools();
        editor.NodesBelowClass = [this](const std::string& ClassName) {
            return SubclassNodeTexts(*Nodes, ClassName);
        };
        Settings(editor);
    });
}

void frmMain::BuildClassEditor() {
    Parts.frmAddEditClass = [this](int FormMode, const std::string& TableName,
                                   const std::string& ParentClassName) {
        RunClassEditor([&](frmAddEditClass& editor) {
            editor.FormMode = FormMode;
            editor.TableName = TableName;
            editor.ParentClassName = ParentClassName;
        });
    };
}
