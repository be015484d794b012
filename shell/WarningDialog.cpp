/*
 * Builds the warning dialog: an information icon beside a read-only, frameless message box, with a
 * check box and an OK button below them. ShowModal fills in the text, enables or disables the
 * check box, runs the dialog modally and returns whether the box was checked when it closed.
 * WarningDialogLoader hands frmWarning a factory that builds a new dialog on each call.
 */
#include "WarningDialog.h"

#include "DesignFont.h"
#include "DesignNames.h"
#include "QtText.h"
#include "Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

namespace {

constexpr double FormWidth = 5595;  // twips
constexpr double FormHeight = 2700; // twips

} // namespace

frmWarningDialog::frmWarningDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), Image1(new QLabel(this)),
      lblMessage(new QPlainTextEdit(this)),
      chkDoNotShow(new QCheckBox("Do Not Show This Message Again", this)),
      cmdOK(new QPushButton("&Ok", this)) {
    setObjectName("frmWarning");
    setWindowTitle("Verimond Information");
    setFont(DesignFont("Tahoma", 8.25));
    Image1->setObjectName("Image1");
    const QIcon information = QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
    Image1->setPixmap(information.pixmap(32, 32));
    Image1->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lblMessage->setObjectName("lblMessage");
    lblMessage->setReadOnly(true);
    lblMessage->setFrameShape(QFrame::NoFrame);
    lblMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Taking the button colour as the base makes the message look like part of the dialog face,
    // while it can still scroll through long text.
    lblMessage->setBackgroundRole(QPalette::Button);
    QPalette palette = lblMessage->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    lblMessage->setPalette(palette);
    chkDoNotShow->setObjectName("chkDoNotShow");
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(Image1, 0, 0);
    layout->addWidget(lblMessage, 0, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chkDoNotShow);
    bottom->addStretch();
    bottom->addWidget(cmdOK);
    layout->addLayout(bottom, 1, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(0, 1);
    // The layout sits inside a fixed frame, so long messages scroll in the message box instead of
    // growing the dialog.
    setFixedSize(TwipsToPixels(FormWidth), TwipsToPixels(FormHeight));
    // OK comes before the check box in the tab order, matching the focus that ShowModal gives it.
    setTabOrder(cmdOK, chkDoNotShow);
    PublishDesignNames(this);
}

bool frmWarningDialog::ShowModal(const std::string& WarningText, bool DoNotShowEnabled) {
    lblMessage->setPlainText(ToQString(WarningText));
    chkDoNotShow->setEnabled(DoNotShowEnabled);
    cmdOK->setFocus();
    exec();
    // Read after exec returns. A disabled box reports its current state, which is unchecked on a
    // fresh dialog.
    return chkDoNotShow->isChecked();
}

frmWarning::FormLoader WarningDialogLoader(QWidget* owner) {
    // Captures the owner by value; each call of the returned loader builds a separate dialog with
    // that owner as its parent.
    return [owner] { return std::make_unique<frmWarningDialog>(owner); };
}
