#include "frmAddEditArgumentDialog.h"

#include "DesignNames.h"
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

QCheckBox* NewCheckBox(const QString& caption, const char* name, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

void ShowCheckBox(QCheckBox* box, const CheckBoxState& state) {
    const QSignalBlocker blocker(box);
    box->setCheckState(state.Value == 1   ? Qt::Checked
                       : state.Value == 2 ? Qt::PartiallyChecked
                                          : Qt::Unchecked);
    box->setEnabled(state.Enabled);
    box->setVisible(state.Visible);
}

int CheckValue(const QCheckBox* box) {
    return box->isChecked() ? 1 : 0;
}

} // namespace

frmAddEditArgumentDialog::frmAddEditArgumentDialog(frmAddEditArgument& logic, QWidget* owner)
    : QDialog(owner),
      txtArgumentName(NewQuilletBox(this, "txtArgumentName", "Argument &Name:", quillet::capAbove)),
      chkByVal(NewCheckBox("&ByVal", "chkByVal", this)), lblDataType(new QLabel("VB &Data Type:", this)),
      cmbDataType(NewTypeBox(this)), chkArray(NewCheckBox("Data Type is an &Array", "chkArray", this)),
      fraOptional(new QGroupBox(this)), chkOptional(NewCheckBox("O&ptional", "chkOptional", fraOptional)),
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

    connect(txtArgumentName, &quillet::Quillet::Change, this,
            [this] { logic_->txtArgumentName = FromQString(txtArgumentName->Text()).Text; });
    connect(chkByVal, &QCheckBox::clicked, this, [this] { logic_->chkByVal.Value = CheckValue(chkByVal); });
    connect(cmbDataType, &QComboBox::editTextChanged, this,
            [this](const QString& text) { logic_->cmbDataType = FromQString(text).Text; });
    connect(chkArray, &QCheckBox::clicked, this, [this] { logic_->chkArray.Value = CheckValue(chkArray); });
    connect(chkOptional, &QCheckBox::clicked, this, [this] {
        logic_->SetOptional(CheckValue(chkOptional));
        Render();
    });
    connect(txtDefault, &quillet::Quillet::Change, this,
            [this] { logic_->txtDefault = FromQString(txtDefault->Text()).Text; });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    Render();
    setTabOrder(txtArgumentName, chkByVal);
    setTabOrder(chkByVal, cmbDataType);
    setTabOrder(cmbDataType, chkArray);
    setTabOrder(chkArray, chkOptional);
    setTabOrder(chkOptional, txtDefault);
    setTabOrder(txtDefault, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    adjustSize();
    setFixedHeight(height());
    txtArgumentName->setFocus();
    PublishDesignNames(this);
}

void frmAddEditArgumentDialog::reject() {
    logic_->cmdCancel_Click();
    QDialog::reject();
}

void frmAddEditArgumentDialog::Render() {
    setWindowTitle(ToQString(logic_->Caption));
    ShowBoxText(txtArgumentName, logic_->txtArgumentName);
    {
        const QSignalBlocker blocker(cmbDataType);
        ShowTypeText(cmbDataType, logic_->cmbDataType);
    }
    ShowCheckBox(chkByVal, logic_->chkByVal);
    ShowCheckBox(chkArray, logic_->chkArray);
    ShowCheckBox(chkOptional, logic_->chkOptional);
    fraOptional->setVisible(logic_->fraOptionalVisible);
    ShowBoxText(txtDefault, logic_->txtDefault);
}

void frmAddEditArgumentDialog::cmdOK_Click() {
    if (logic_->cmdOK_Click()) {
        accept();
    }
}

frmAddEditArgument::ShowForm ArgumentDialogForm(QWidget* const& owner) {
    return [&owner](frmAddEditArgument& logic) {
        frmAddEditArgumentDialog dialog(logic, owner);
        dialog.exec();
    };
}
