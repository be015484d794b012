/*
 * Builds the new-folder prompt: a folder icon beside a captioned name box, above the OK and Cancel
 * row that PromptDialog supplies. NewFolderName makes a fresh dialog for each call, focuses the
 * name box and blocks in exec. It then reads Cancelled and the box's text. A cancel gives an empty
 * string; otherwise the text is converted by QFile::encodeName into the file system's byte
 * encoding.
 */
#include "frmNewFolder.h"

#include "DesignFont.h"
#include "DesignNames.h"
#include "Twips.h"
#include "quillet/CaptionLayout.h"
#include "quillet/PropertyBag.h"
#include "quillet/Quillet.h"
#include "quillet/QuillexClasses.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr std::uint32_t White = 0xFFFFFF;
constexpr double BoxHeight = 615; // twips: the caption above a one-line box

// The name box as the form keeps it: standard style, caption above, white,
// empty.
quillet::Quillet* NewFolderNameBox(QWidget* parent) {
    // The bag carries every design-time setting, so CreateControl builds the box already styled
    // and captioned rather than having it adjusted afterwards.
    MemoryPropertyBag bag;
    bag.SetValue("Style", BagLongValue(quillet::qltStandard));
    bag.SetValue("CaptionVisible", BagLongValue(quillet::capAbove));
    bag.SetValue("CaptionText", QString("New Folder Name:"));
    bag.SetValue("BackColor", BagColorValue(White));
    bag.SetValue("Font", DesignFont("Tahoma", 8.25));
    return static_cast<quillet::Quillet*>(quillet::CreateControl("Quillex.Quillet", parent, bag));
}

} // namespace

frmNewFolderDialog::frmNewFolderDialog(QWidget* owner)
    : PromptDialog(owner, "&Ok", "&Cancel"), imgFolder(new QLabel(this)),
      txtFolderName(NewFolderNameBox(this)) {
    setObjectName("frmNewFolder");
    setWindowTitle("New Folder Name");
    imgFolder->setObjectName("imgFolder");
    imgFolder->setPixmap(QApplication::style()->standardIcon(QStyle::SP_FileDialogNewFolder).pixmap(32, 32));
    txtFolderName->setObjectName("txtFolderName");
    // The height is kept in twips and converted by TwipsToPixels so the caption above and one line
    // of text both fit.
    txtFolderName->setFixedHeight(TwipsToPixels(BoxHeight));
    cmdOk->setDefault(true);

    auto* top = new QHBoxLayout;
    top->addWidget(imgFolder, 0, Qt::AlignTop);
    top->addWidget(txtFolderName, 1, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(ButtonRow());
    setFixedSize(340, 100);
    PublishDesignNames(this);
}

namespace frmNewFolder {

std::string NewFolderName(QWidget* owner) {
    frmNewFolderDialog dialog(owner);
    dialog.txtFolderName->setFocus();
    dialog.exec();
    // An empty string stands for cancel, so an OK with an empty box also comes back as ""; the
    // caller gets the same answer in both cases.
    return dialog.Cancelled ? std::string() : QFile::encodeName(dialog.txtFolderName->Text()).toStdString();
}

} // namespace frmNewFolder
