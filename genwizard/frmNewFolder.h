#pragma once

#include "PromptDialog.h"

#include <string>

class QLabel;

namespace quillet {
class Quillet;
}

// The form of the new-folder prompt: "New Folder Name"; Enter presses "&Ok".
class frmNewFolderDialog : public PromptDialog {
public:
    explicit frmNewFolderDialog(QWidget* owner = nullptr);

    QLabel* imgFolder;
    quillet::Quillet* txtFolderName;
};

namespace frmNewFolder {

// Asks for a folder name in a prompt made afresh for the call: the name as
// typed (the file system's bytes), or "" when the user cancels.
std::string NewFolderName(QWidget* owner);

} // namespace frmNewFolder
