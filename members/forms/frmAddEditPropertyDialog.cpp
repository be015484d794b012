/*
 * Shows the property editor over frmAddEditProperty, and ShowPropertyEditor runs it modally for a
 * form mode, property and class. The logic loads first. Its TypeItems then fill the type box with
 * icons, Render shows the loaded values, and only after that are the controls connected. Every
 * control change calls a logic setter and re-renders the whole form. When the logic refuses OK,
 * the dialog stays open and AfterOK re-renders and moves the focus to the name box if the logic
 * asks. Unlike the other member editors, it centres on its owner.
 */
#include "frmAddEditPropertyDialog.h"

#include "ButtonState.h"
#include "DesignIcons.h"
#include "DesignNames.h"
#include "HeldCommands.h"
#include "QtText.h"
#include "Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr double FormWidth = 5400; // twips

// Returns the widget it named, so naming fits inside the member initialiser list.
template <class Widget> Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

// With no owner, the dialog falls back to centring on the screen.
void CentreOnOwner(QDialog* dialog, QWidget* owner) {
    if (owner == nullptr) {
        CentreOnScreen(dialog);
        return;
    }
    QRect frame = dialog->frameGeometry();
    frame.moveCenter(owner->frameGeometry().center());
    dialog->move(frame.topLeft());
}

} // namespace

frmAddEditPropertyDialog::frmAddEditPropertyDialog(frmAddEditProperty& logic, QWidget* owner)
    : MemberEditorForm(logic, owner),
      txtPropertyName(NewQuilletBox(this, "txtPropertyName", "Property &Name:", quillet::capLeft)),
      lblDataType(Named(new QLabel("VB &Data Type:", this), "lblDataType")),
      cmbDataType(Named(new QComboBox(this), "cmbDataType")),
      fraPropertySettings(Named(new QGroupBox("Property Settings:", this), "fraPropertySettings")),
      chkPropertyGet(Add(logic.chkPropertyGet, NewCheckBox(logic.chkPropertyGet, fraPropertySettings))),
      chkPropertyLetSet(
          Add(logic.chkPropertyLetSet, NewCheckBox(logic.chkPropertyLetSet, fraPropertySettings))),
      fraScope(Named(new QGroupBox("Scope Settings:", this), "fraScope")),
      optPublic(Named(new QRadioButton("&Public Declaration", fraScope), "optPublic")),
      optFriend(Named(new QRadioButton("&Friend Declaration", fraScope), "optFriend")),
      optPrivate(Named(new QRadioButton("Pr&ivate Declaration", fraScope), "optPrivate")),
      chkDefaultProperty(Add(logic.chkDefaultProperty, NewCheckBox(logic.chkDefaultProperty, this))),
      cmdOK(Add(logic.cmdOK, new QPushButton(ToQString(logic.cmdOK.Caption), this))),
      cmdCancel(new QPushButton("&Cancel", this)) {
    SetMemberDialogStyle(this, "frmAddEditProperty");
    // Editable with NoInsert like NewTypeBox, but the items come from the logic's TypeItems
    // instead of the return-type list.
    cmbDataType->setEditable(true);
    cmbDataType->setInsertPolicy(QComboBox::NoInsert);
    lblDataType->setBuddy(cmbDataType);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtPropertyName);
    auto* type = new QHBoxLayout;
    type->addWidget(lblDataType);
    type->addWidget(cmbDataType, 1);
    layout->addLayout(type);
    auto* settings = new QVBoxLayout(fraPropertySettings);
    settings->addWidget(chkPropertyGet);
    settings->addWidget(chkPropertyLetSet);
    layout->addWidget(fraPropertySettings);
    auto* scope = new QVBoxLayout(fraScope);
    scope->addWidget(optPublic);
    scope->addWidget(optFriend);
    scope->addWidget(optPrivate);
    layout->addWidget(fraScope);
    layout->addWidget(chkDefaultProperty);
    AddButtonRow(layout, cmdOK, cmdCancel);
    setFixedWidth(TwipsToPixels(FormWidth));

    logic_->Form_Load();
    FillTypes();
    Render();
    ConnectControls();
    // The loop links each neighbouring pair: 10 widgets give 9 setTabOrder calls, from the name
    // box through to Cancel.
    QWidget* const order[] = {txtPropertyName, cmbDataType, chkPropertyGet, chkPropertyLetSet,
                              optPublic,       optFriend,   optPrivate,     chkDefaultProperty,
                              cmdOK,           cmdCancel};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    adjustSize();
    setFixedHeight(height());
    CentreOnOwner(this, owner);
    txtPropertyName->setFocus();
    PublishDesignNames(this);
}

void frmAddEditPropertyDialog::FillTypes() {
    // Adding the first item makes it current. The blocker keeps that change from being reported.
    const QSignalBlocker blocker(cmbDataType);
    for (const PropertyTypeItem& item : logic_->TypeItems) {
        // Each item carries its icon, its shown text and its key as item data.
        cmbDataType->addItem(DesignIcon(item.Image), ToQString(item.Text), ToQString(item.Key));
    }
}

void frmAddEditPropertyDialog::ConnectControls() {
    connect(txtPropertyName, &quillet::Quillet::Change, this, [this] {
        logic_->SetPropertyName(FromQString(txtPropertyName->Text()).Text);
        Render();
    });
    connect(cmbDataType, &QComboBox::editTextChanged, this, [this](const QString& text) {
        logic_->TypeDataType(FromQString(text).Text);
        Render();
    });
    connect(cmbDataType, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) {
            // The logic gets the index, where the method editor passes the item's text.
            logic_->PickDataType(index);
            Render();
        }
    });
    connect(chkPropertyGet, &QCheckBox::toggled, this, [this](bool checked) {
        logic_->SetPropertyGet(checked ? 1 : 0);
        Render();
    });
    connect(chkPropertyLetSet, &QCheckBox::toggled, this, [this](bool checked) {
        logic_->SetPropertyLetSet(checked ? 1 : 0);
        Render();
    });
    const auto scope = [this](QRadioButton* option, ScopeOption value) {
        connect(option, &QRadioButton::toggled, this, [this, value](bool chosen) {
            if (chosen) {
                logic_->ClickScope(value);
                Render();
            }
        });
    };
    scope(optPublic, ScopeOption::Public);
    scope(optFriend, ScopeOption::Friend);
    scope(optPrivate, ScopeOption::Private);
    connect(chkDefaultProperty, &QCheckBox::toggled, this, [this](bool checked) {
        logic_->SetDefaultProperty(checked ? 1 : 0);
        Render();
    });
    ConnectCommand(cmdOK, [this] {
        cmdOK_Click();
        // AfterOK runs after cmdOK_Click. If accept already hid the dialog, AfterOK returns at
        // once.
        AfterOK();
    });
    ConnectCommand(cmdCancel, [this] { reject(); });
}

// A refused name comes back cleaned into the name box, which takes the focus.
void frmAddEditPropertyDialog::AfterOK() {
    if (!isVisible()) {
        return;
    }
    Render();
    // The flag is cleared here, so later renders do not move the focus again.
    if (logic_->FocusName) {
        logic_->FocusName = false;
        txtPropertyName->setFocus();
    }
}

void frmAddEditPropertyDialog::Render() {
    setWindowTitle(ToQString(logic_->Caption));
    ShowBoxText(txtPropertyName, logic_->txtPropertyName);
    // The box is rewritten when either its text or its index differs from the logic. The index is
    // set first, then the logic's text, so the shown text is the logic's even when it differs from
    // the item's text.
    if (FromQString(cmbDataType->currentText()).Text != logic_->cmbDataType ||
        cmbDataType->currentIndex() != logic_->TypeIndex) {
        const QSignalBlocker blocker(cmbDataType);
        cmbDataType->setCurrentIndex(logic_->TypeIndex);
        cmbDataType->setEditText(ToQString(logic_->cmbDataType));
    }
    const ScopeOption scope = logic_->Scope;
    ShowOptionValue(optPublic, scope == ScopeOption::Public);
    ShowOptionValue(optFriend, scope == ScopeOption::Friend);
    ShowOptionValue(optPrivate, scope == ScopeOption::Private);
    ShowControls();
}

void ShowPropertyEditor(QWidget* owner, const ProgramContext& context, int FormMode,
                        std::shared_ptr<MOXProperty> Prop, std::shared_ptr<JOVClass> CurrentClass) {
    // A fresh logic is built for each call, and nothing is returned to the caller.
    frmAddEditProperty logic(context);
    logic.FormMode = FormMode;
    logic.Prop = std::move(Prop);
    logic.CurrentClass = std::move(CurrentClass);
    // The dialog's constructor runs Form_Load, so FormMode, Prop and CurrentClass must be set
    // before it is built.
    frmAddEditPropertyDialog dialog(logic, owner);
    dialog.exec();
}
