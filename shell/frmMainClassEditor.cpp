#include "QtClassEditorLauncher.h"
#include "SubclassNodes.h"
#include "frmAddEditClass.h"
#include "frmMain.h"

// The class editor on the open project, lent the tools' dialogs and the
// tree for the edit commit's check of subclass methods.
void frmMain::BuildClassEditor() {
    Parts.frmAddEditClass = std::make_shared<QtClassEditorLauncher>(
        *context_, *Connection, this, [this](frmAddEditClass& editor) {
            editor.Editors = ClassEditorTools();
            editor.NodesBelowClass = [this](const std::string& ClassName) {
                return SubclassNodeTexts(*Nodes, ClassName);
            };
        });
}
