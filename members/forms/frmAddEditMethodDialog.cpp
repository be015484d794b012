/*
 * Shows the method editor over frmAddEditMethod. The constructor lays out the name box, return
 * type, argument area and scope frame, loads the logic and renders. Only then does it connect the
 * controls, so the first render is not taken as input. Each widget change calls a logic method.
 * Render rewrites the widgets from the logic, but skips the type box when it already shows the
 * logic's text. Mouse releases on Image1 are caught by an event filter and go to Image1_Click.
 */
#include "frmAddEditMethodDialog.h"

#include "ArgueList.h"
#include "ButtonState.h"
#include "DesignNames.h"
#include "HeldCommands.h"
#include "MemberForms.h"
#include "QtText.h"
#include "Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr double FormWidth = 5400;  // twips
// Shorter than the event editor's 2700 twips, which leaves room for the type row and the scope
// frame.
constexpr double ListHeight = 1800; // twips

QRadioButton* NewOption(const QString& caption, const char* name, QWidget* parent) {
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(name);
    return option;
}

} // namespace

frmAddEditMethodDialog::frmAddEditMethodDialog(frmAddEditMethod& logic, QWidget* owner)
    : MemberEditorForm(logic, owner),
      txtMethodName(NewQuilletBox(this, "txtMethodName", "&Method Name:", quillet::capLeft)),
      lblDataType(new QLabel("&Return Data Type:", this)), cmbDataType(NewTypeBox(this)),
      fraScope(new QGroupBox("Scope Settings:", this)),
      optPublic(NewOption("&Public Declaration", "optPublic", fraScope)),
      optFriend(NewOption("&Friend Declaration", "optFriend", fraScope)),
      optPrivate(NewOption("P&rivate Declaration", "optPrivate", fraScope)),
      chkDefaultMethod(Add(logic.chkDefaultMethod, NewCheckBox(logic.chkDefaultMethod, fraScope))),
      cmdOK(Add(logic.cmdOK, new QPushButton(ToQString(logic.cmdOK.Caption), this))),
      cmdCancel(new QPushButton("&Cancel", this)) {
    SetMemberDialogStyle(this, "frmAddEditMethod");
    lblDataType->setObjectName("lblDataType");
    lblDataType->setBuddy(cmbDataType);
    fraScope->setObjectName("fraScope");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtMethodName);
    auto* type = new QHBoxLayout;
    type->addWidget(lblDataType);
    type->addWidget(cmbDataType, 1);
    layout->addLayout(type);
    const ArgumentArea area = AddArgumentArea(
        layout, this, logic.lstArgue, [this](const std::string& tool) { logic_->actBar_Click(tool); });
    lblArguments = area.lblArguments;
    Image1 = area.Image1;
    lstArgue = area.lstArgue;
    lstArgue->setFixedHeight(TwipsToPixels(ListHeight));
    auto* scope = new QVBoxLayout(fraScope);
    scope->addWidget(optPublic);
    scope->addWidget(optFriend);
    scope->addWidget(optPrivate);
    scope->addWidget(chkDefaultMethod);
    layout->addWidget(fraScope);
    AddButtonRow(layout, cmdOK, cmdCancel);
    setFixedWidth(TwipsToPixels(FormWidth));

    // Load, render, then connect: connecting first would send the rendered values back to the
    // logic.
    logic_->Form_Load();
    Render();
    ConnectControls();
    setTabOrder(txtMethodName, cmbDataType);
    setTabOrder(cmbDataType, lstArgue);
    setTabOrder(lstArgue, optPublic);
    setTabOrder(optPublic, optFriend);
    setTabOrder(optFriend, optPrivate);
    setTabOrder(optPrivate, chkDefaultMethod);
    setTabOrder(chkDefaultMethod, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    adjustSize();
    setFixedHeight(height());
    CentreOnScreen(this);
    txtMethodName->setFocus();
    PublishDesignNames(this);
}

void frmAddEditMethodDialog::ConnectControls() {
    connect(txtMethodName, &quillet::Quillet::Change, this, [this] {
        logic_->SetMethodName(FromQString(txtMethodName->Text()).Text);
        Render();
    });
    connect(cmbDataType, &QComboBox::editTextChanged, this,
            [this](const QString& text) { logic_->TypeDataType(FromQString(text).Text); });
    connect(cmbDataType, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1 means no item is chosen and carries no type name, so it is ignored.
        if (index >= 0) {
            logic_->PickDataType(FromQString(cmbDataType->itemText(index)).Text);
        }
    });
    const auto scope = [this](QRadioButton* option, ScopeOption value) {
        connect(option, &QRadioButton::toggled, this, [this, value](bool chosen) {
            // The option being unchecked also emits toggled(false). Reacting only to true calls
            // ClickScope once per choice. No Render follows here, unlike in the property editor.
            if (chosen) {
                logic_->ClickScope(value);
            }
        });
    };
    scope(optPublic, ScopeOption::Public);
    scope(optFriend, ScopeOption::Friend);
    scope(optPrivate, ScopeOption::Private);
    connect(chkDefaultMethod, &QCheckBox::toggled, this, [this](bool checked) {
        logic_->SetDefaultMethod(checked ? 1 : 0);
        // Re-rendering lets ShowControls show any state the logic changed in response.
        Render();
    });
    // A QLabel has no click signal, so the dialog filters its events instead.
    Image1->installEventFilter(this);
    ConnectCommand(cmdOK, [this] { cmdOK_Click(); });
    ConnectCommand(cmdCancel, [this] { reject(); });
}

bool frmAddEditMethodDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        logic_->Image1_Click();
        // Returning true consumes the release, so the label does not process it further. A release
        // of any mouse button counts.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmAddEditMethodDialog::Render() {
    setWindowTitle(ToQString(logic_->Caption));
    ShowBoxText(txtMethodName, logic_->txtMethodName);
    // The box is rewritten only when it differs from the logic, which keeps the person's selection
    // and caret. The blocker stops the rewrite from calling TypeDataType or PickDataType again.
    if (FromQString(cmbDataType->currentText()).Text != logic_->cmbDataType) {
        const QSignalBlocker blocker(cmbDataType);
        ShowTypeText(cmbDataType, logic_->cmbDataType);
    }
    const ScopeOption scope = logic_->Scope;
    // Each option is set from the comparison, so only the one matching Scope shows as chosen.
    ShowOptionValue(optPublic, scope == ScopeOption::Public);
    ShowOptionValue(optFriend, scope == ScopeOption::Friend);
    ShowOptionValue(optPrivate, scope == ScopeOption::Private);
    ShowControls();
    lstArgue->Render();
}
