/*
 * Shows the argument dialog over its frmAddEditArgument logic. The constructor builds the widgets
 * and wires them so the person's edits go straight into the logic's fields. It then renders once
 * and fixes the size and tab order. Check boxes re-render after each toggle, so the optional frame
 * and the enabled states follow the logic. Text boxes only write back. ArgumentDialogForm wraps
 * all this as the logic's ShowForm and runs a fresh modal dialog for each call.
 */
#include "frmAddEditArgumentDialog.h"

#include "ControlRenderer.h"
#include "DesignNames.h"
#include "HeldCommands.h"
#include "MemberForms.h"
#include "QtText.h"
#include "Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr double FormWidth = 4800; // twips

} // namespace

frmAddEditArgumentDialog::frmAddEditArgumentDialog(frmAddEditArgument& logic, QWidget* owner)
    : QDialog(owner),
      txtArgumentName(NewQuilletBox(this, "txtArgumentName", "Argument &Name:", quillet::capAbove)),
      chkByVal(NewCheckBox(logic.chkByVal, this)), lblDataType(new QLabel("VB &Data Type:", this)),
      cmbDataType(NewTypeBox(this)), chkArray(NewCheckBox(logic.chkArray, this)),
      fraOptional(new QGroupBox(this)), chkOptional(NewCheckBox(logic.chkOptional, fraOptional)),
      txtDefault(NewQuilletBox(fraOptional, "txtDefault",
                               "Default &Value (Quote Strings as Needed):", quillet::capAbove)),
      cmdOK(new QPushButton("&Ok", this)), cmdCancel(new QPushButton("&Cancel", this)), logic_(&logic) {
    SetMemberDialogStyle(this, "frmAddEditArgument");
    lblDataType->setObjectName("lblDataType");
    lblDataType->setBuddy(cmbDataType);
    fraOptional->setObjectName("fraOptional");

    auto* optional = new QVBoxLayout(fraOptional);
    optional->addWidget(chkOptional);
    optional->addWidget(txtDefault);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtArgumentName);
    layout->addWidget(chkByVal);
    layout->addWidget(lblDataType);
    layout->addWidget(cmbDataType);
    layout->addWidget(chkArray);
    layout->addWidget(fraOptional);
    layout->addStretch();
    AddButtonRow(layout, cmdOK, cmdCancel);
    setFixedWidth(TwipsToPixels(FormWidth));

    // Text boxes store their text without re-rendering, so typing is never interrupted by a
    // rewrite.
    connect(txtArgumentName, &quillet::Quillet::Change, this,
            [this] { logic_->txtArgumentName = FromQString(txtArgumentName->Text()).Text; });
    FollowCheckBox(chkByVal, logic_->chkByVal, [this](int value) { logic_->chkByVal.Value = value; });
    connect(cmbDataType, &QComboBox::editTextChanged, this,
            [this](const QString& text) { logic_->cmbDataType = FromQString(text).Text; });
    FollowCheckBox(chkArray, logic_->chkArray, [this](int value) { logic_->chkArray.Value = value; });
    // The optional box goes through SetOptional rather than a plain field write. The Render in
    // FollowCheckBox then shows whatever SetOptional changed.
    FollowCheckBox(chkOptional, logic_->chkOptional, [this](int value) { logic_->SetOptional(value); });
    connect(txtDefault, &quillet::Quillet::Change, this,
            [this] { logic_->txtDefault = FromQString(txtDefault->Text()).Text; });
    ConnectCommand(cmdOK, [this] { cmdOK_Click(); });
    ConnectCommand(cmdCancel, [this] { reject(); });

    // Render runs before adjustSize, so the widgets hold the logic's values and fraOptional its
    // visibility when the height is measured. A hidden frame takes no height.
    Render();
    setTabOrder(txtArgumentName, chkByVal);
    setTabOrder(chkByVal, cmbDataType);
    setTabOrder(cmbDataType, chkArray);
    setTabOrder(chkArray, chkOptional);
    setTabOrder(chkOptional, txtDefault);
    setTabOrder(txtDefault, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    adjustSize();
    // The width was fixed earlier, so adjustSize measures the height at that width. The height is
    // then locked as well.
    setFixedHeight(height());
    txtArgumentName->setFocus();
    PublishDesignNames(this);
}

// Every change of the box counts, however it came; a disabled box keeps the
// form's value.
void frmAddEditArgumentDialog::FollowCheckBox(QCheckBox* box, const ControlState& state,
                                              const std::function<void(int)>& take) {
    // The state is captured by reference: it is a member of the logic, and the logic outlives the
    // dialog built over it.
    connect(box, &QCheckBox::toggled, this, [this, &state, take](bool checked) {
        // When the state is disabled, the toggle leaves the logic alone, and the Render below sets
        // the box back to the logic's value.
        if (state.Enabled) {
            take(checked ? 1 : 0);
        }
        Render();
    });
}

void frmAddEditArgumentDialog::reject() {
    // The answer of cmdCancel_Click is not consulted, so Cancel and Esc always close this dialog,
    // unlike MemberEditorForm.
    logic_->cmdCancel_Click();
    QDialog::reject();
}

void frmAddEditArgumentDialog::Render() {
    setWindowTitle(ToQString(logic_->Caption));
    ShowBoxText(txtArgumentName, logic_->txtArgumentName);
    {
        // setCurrentIndex and setEditText would raise editTextChanged, which writes to the logic.
        // Blocking keeps rendering from counting as input.
        const QSignalBlocker blocker(cmbDataType);
        ShowTypeText(cmbDataType, logic_->cmbDataType);
    }
    // Blocked rendering keeps setChecked from raising toggled, which would re-enter Render through
    // FollowCheckBox.
    ShowControl(chkByVal, logic_->chkByVal, RenderSignals::Blocked);
    ShowControl(chkArray, logic_->chkArray, RenderSignals::Blocked);
    ShowControl(chkOptional, logic_->chkOptional, RenderSignals::Blocked);
    fraOptional->setVisible(logic_->fraOptionalVisible);
    ShowBoxText(txtDefault, logic_->txtDefault);
}

void frmAddEditArgumentDialog::cmdOK_Click() {
    if (logic_->cmdOK_Click()) {
        accept();
    }
}

// The owner pointer is captured by reference, so each call reads its current value. The variable
// it refers to must outlive the returned function.
frmAddEditArgument::ShowForm ArgumentDialogForm(QWidget* const& owner) {
    return [&owner](frmAddEditArgument& logic) {
        frmAddEditArgumentDialog dialog(logic, owner);
        // Each call blocks here until the dialog closes. The outcome is left in the logic.
        dialog.exec();
    };
}
