/*
 * Qt form for the prefix editor logic. It shows the logic's label and prefix, forwards each text
 * change and button press to the logic, and enables OK from the logic's state. It closes only once
 * the logic is no longer shown. It reports Accepted when the logic was not cancelled.
 */
#include "EditPrefixDialog.h"

#include "DesignFont.h"
#include "DesignNames.h"
#include "HeldCommands.h"
#include "QtText.h"
#include "Twips.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

namespace {} // namespace

frmEditPrefixDialog::frmEditPrefixDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("frmEditPrefix");
    setWindowTitle("Edit Variable Prefix");
    setFont(DesignFont("Tahoma", 8.25));
    lblInfo = new QLabel(this);
    lblInfo->setObjectName("lblInfo");
    lblInfo->setWordWrap(true);
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceInTwips(lblInfo, 120, 120, 4080, 480);
    txtPrefix = new QLineEdit(this);
    txtPrefix->setObjectName("txtPrefix");
    txtPrefix->setMaxLength(frmEditPrefix::MaxLength);
    txtPrefix->installEventFilter(this);
    PlaceInTwips(txtPrefix, 120, 660, 1200, 315);
    cmdOK = new QPushButton("&Ok", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    PlaceInTwips(cmdOK, 1800, 1140, 1155, 375);
    cmdCancel = new QPushButton("&Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    cmdCancel->setAutoDefault(false);
    PlaceInTwips(cmdCancel, 3045, 1140, 1155, 375);
    setFixedSize(TwipsToPixels(4320), TwipsToPixels(1635));
    // logic_ is null outside ShowModal, so edits made then are not forwarded. During ShowModal,
    // each change updates the logic and re-renders the enabled state of OK.
    connect(txtPrefix, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (logic_ != nullptr) {
            logic_->txtPrefix_Change(FromQString(text).Text);
            Render();
        }
    });
    ConnectCommand(cmdOK, [this] {
        logic_->cmdOK_Click();
        // OK closes the dialog only if cmdOK_Click left the logic no longer Shown; otherwise the
        // dialog stays open.
        CloseWhenHidden();
    });
    ConnectCommand(cmdCancel, [this] { reject(); });
    PublishDesignNames(this);
}

// The whole text is selected whenever the box gets the focus.
bool frmEditPrefixDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtPrefix && event->type() == QEvent::FocusIn) {
        // Deferred through a zero-delay timer so the selection is made after the focus event
        // itself has been processed.
        QTimer::singleShot(0, txtPrefix, [box = txtPrefix] { box->selectAll(); });
    }
    return QDialog::eventFilter(watched, event);
}

void frmEditPrefixDialog::ShowModal(frmEditPrefix& logic) {
    logic_ = &logic;
    lblInfo->setText(ToQString(logic.lblInfo));
    // A stored prefix longer than the box allows is shown whole.
    const QString text = ToQString(logic.txtPrefix);
    // For example, a 9-character prefix with a smaller MaxLength raises the limit to 9, so setText
    // keeps the whole prefix.
    txtPrefix->setMaxLength(std::max<int>(frmEditPrefix::MaxLength, static_cast<int>(text.size())));
    txtPrefix->setText(text);
    Render();
    txtPrefix->setFocus();
    exec();
    // Cleared after exec, so signals arriving later are ignored by the text handler and by reject.
    logic_ = nullptr;
}

void frmEditPrefixDialog::Render() {
    cmdOK->setEnabled(logic_->cmdOKEnabled);
}

void frmEditPrefixDialog::reject() {
    if (logic_ != nullptr) {
        logic_->cmdCancel_Click();
    }
    CloseWhenHidden();
}

void frmEditPrefixDialog::CloseWhenHidden() {
    if (logic_ == nullptr || !logic_->Shown) {
        // Without logic the result is Rejected; with logic it is Accepted unless the logic marked
        // itself Cancelled.
        done(logic_ != nullptr && !logic_->Cancelled ? QDialog::Accepted : QDialog::Rejected);
    }
}

frmEditPrefix::FormLoader EditPrefixDialogLoader(QWidget* owner) {
    // Captures owner by value. Each call of the returned loader makes a new dialog, held by a
    // unique_ptr.
    return [owner] { return std::make_unique<frmEditPrefixDialog>(owner); };
}
