/*
 * Builds the fixed "Field Properties" dialog over a frmFieldProperties logic object and keeps the
 * two in step. The three Build functions create the pages and register each logic-backed widget
 * with controls_. Connect then wires each widget signal to a lambda that writes the new value into
 * form_, usually calls the logic's handler and then calls Render. Render copies the logic's state
 * back onto the widgets with their signals blocked, so rendering never feeds back into the logic.
 * ShowModal loads, renders, focuses and runs the dialog, and AfterButton ends it once the logic
 * reports itself Hidden.
 */
#include "FieldPropertiesDialog.h"

#include "ControlRenderer.h"
#include "DesignFont.h"
#include "DesignIcons.h"
#include "DesignNames.h"
#include "HeldCommands.h"
#include "QtText.h"
#include "Twips.h"
#include "quillet/Quillet.h"
#include "quillet/QuillexClasses.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// The layout, in twips.
constexpr double FormWidth = 6840;
constexpr double FormHeight = 5640;
constexpr double PageWidth = 6555;
constexpr double ButtonTop = 5160;
constexpr double ButtonWidth = 1050;
constexpr double ButtonHeight = 345;
constexpr double BoxHeight = 330;
constexpr double CheckHeight = 255;
constexpr double FrameWidth = 6195;
constexpr double SideHeight = 1620; // from the Get side of the formatting frame to the Let side

// Back colour given to the two read-only boxes on the first page.
constexpr std::uint32_t ReadOnlyGrey = 12632256;

// Sets the object name and hands back the same pointer, so creating, naming and assigning fit in
// one expression.
template <class Widget> Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

// Every check box gets the same CheckHeight; only its position and width vary, and its caption
// comes from the logic's state.
QCheckBox* CheckBox(QWidget* parent, const ControlState& state, double left, double top, double width) {
    auto* box = new QCheckBox(ToQString(state.Caption), parent);
    PlaceInTwips(box, left, top, width, CheckHeight);
    return box;
}

QLabel* Label(QWidget* parent, const char* name, const QString& caption, double left, double top,
              double width) {
    auto* label = Named(new QLabel(caption, parent), name);
    // Labels are one line high; the word-wrapped instruction labels are placed again with a taller
    // height after creation.
    PlaceInTwips(label, left, top, width, 255);
    return label;
}

QGroupBox* Frame(QWidget* parent, const char* name, const QString& caption, double left, double top,
                 double width, double height) {
    auto* frame = Named(new QGroupBox(caption, parent), name);
    PlaceInTwips(frame, left, top, width, height);
    return frame;
}

// A captioned input box made by its ProgID, its caption at the left.
quillet::Quillet* InputBox(QWidget* parent, const ControlState& state, double left, double top,
                           double width) {
    auto* box = qobject_cast<quillet::Quillet*>(quillet::CreateControl("Quillex.Quillet", parent));
    PlaceInTwips(box, left, top, width, BoxHeight);
    box->SetCaptionText(ToQString(state.Caption));
    box->SetCaptionVisible(quillet::capLeft);
    // Starts empty; callers that need a starting value, such as txtMaxLength, set it afterwards.
    box->SetText("");
    // The caption's access key takes the focus to the box.
    box->findChild<QLabel*>("lblControl")->setBuddy(box->focusProxy());
    return box;
}

// An editable combo made so at once: its text box then follows it in the
// focus chain, which the tab order's moves of the combo take along.
QComboBox* FormatBox(QWidget* parent, const char* name) {
    auto* combo = Named(new QComboBox(parent), name);
    combo->setEditable(true);
    // NoInsert: pressing Enter in the edit text does not add it as a new list item, so the list
    // stays as filled.
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

// Maps a Qt check state to the logic's value: unchecked 0, checked 1, partially checked 2; a box
// clicked to Checked stores 1.
int CheckState(Qt::CheckState state) {
    switch (state) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

// Writes the logic's text only when it differs, so a combo being typed in is not reset to the same
// text; the blocker keeps editTextChanged from echoing back into the logic.
void ShowText(QComboBox* combo, const FormCombo& state) {
    const QSignalBlocker blocker(combo);
    if (FromQString(combo->currentText()).Text != state.Text) {
        combo->setEditText(ToQString(state.Text));
    }
    combo->setEnabled(state.Enabled);
}

// Same rule for the sample input line edits.
void ShowText(QLineEdit* box, const std::string& text) {
    const QSignalBlocker blocker(box);
    if (FromQString(box->text()).Text != text) {
        box->setText(ToQString(text));
    }
}

} // namespace

// Hands an ended edit of an alias to the alias check, which may refuse it;
// Esc abandons the edit without asking.
class AliasDelegate : public QStyledItemDelegate {
public:
    // Parented to the dialog, which therefore owns and deletes it.
    explicit AliasDelegate(FieldPropertiesDialog* dialog) : QStyledItemDelegate(dialog), dialog_(dialog) {}

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        // The refusal's box takes the focus from the editor, which commits
        // again; that second commit is the same edit.
        if (checking_) {
            return;
        }
        // Set before the check so the nested commit caused by the refusal box returns at once.
        checking_ = true;
        const QString text = static_cast<QLineEdit*>(editor)->text();
        // Only an accepted alias reaches the model; on refusal the row keeps its old text.
        if (dialog_->CommitAlias(index.row(), text)) {
            model->setData(index, text);
        }
        checking_ = false;
    }

private:
    FieldPropertiesDialog* dialog_;
    // Mutable because setModelData is const.
    mutable bool checking_ = false;
};

// The flags give a title bar with only a close button and a fixed size; the size is 6840 by 5640
// twips converted to pixels.
FieldPropertiesDialog::FieldPropertiesDialog(frmFieldProperties& form, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      form_(&form) {
    setObjectName("frmFieldProperties");
    setWindowTitle("Field Properties");
    setFont(DesignFont("Tahoma", 8.25));
    setFixedSize(TwipsToPixels(FormWidth), TwipsToPixels(FormHeight));

    tabMain = Named(new QTabWidget(this), "tabMain");
    PlaceInTwips(tabMain, 120, 120, PageWidth, 4920);
    // The pages must exist before the tab order below, which names widgets created inside each
    // Build function.
    tabMain->addTab(BuildFieldPropertiesTab(),
                    ToQString(form.Tabs[FieldPropertiesTab::FieldProperties].Caption));
    tabMain->addTab(BuildLookupTab(), ToQString(form.Tabs[FieldPropertiesTab::LookupSettings].Caption));
    tabMain->addTab(BuildFormattingTab(), ToQString(form.Tabs[FieldPropertiesTab::Formatting].Caption));

    cmdOK = Named(new QPushButton("&Ok", this), "cmdOK");
    // The buttons sit at the right: OK at 6840 - 2*1050 - 240 = 4500 twips, ending at 5550, then a
    // 120-twip gap to Cancel at 6840 - 1050 - 120 = 5670, which ends 120 twips from the right
    // edge.
    PlaceInTwips(cmdOK, FormWidth - 2 * ButtonWidth - 240, ButtonTop, ButtonWidth, ButtonHeight);
    cmdOK->setDefault(true);
    cmdCancel = Named(new QPushButton("&Cancel", this), "cmdCancel");
    PlaceInTwips(cmdCancel, FormWidth - ButtonWidth - 120, ButtonTop, ButtonWidth, ButtonHeight);
    // Cancel does not become the default when it takes the focus, so Enter keeps going to OK.
    cmdCancel->setAutoDefault(false);

    // Each page's controls as they stand on it, row by row, then the buttons;
    // the tab bar comes before the pages.
    QWidget* const order[] = {txtFieldName,
                              chkAddFieldToClass,
                              txtFieldDataType,
                              txtPropertyName,
                              cmbDataType,
                              chkPropertyGet,
                              chkDefaultProperty,
                              chkPropertyLetSet,
                              chkIsNullable,
                              chkEnforceMaxLength,
                              txtMaxLength,
                              chkDisplayTruncationMessage,
                              cmbTable,
                              cmbField,
                              chkUseOuterJoin,
                              lstFields,
                              chkFormatOnGet,
                              cmbFormatGet,
                              txtInput[0],
                              chkFormatOnLet,
                              cmbFormatLet,
                              txtInput[1],
                              cmdOK,
                              cmdCancel};
    // Chains neighbours pairwise: each call puts order[i] right after order[i - 1], so the 24
    // widgets take 23 calls, the last ending at cmdCancel.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
    // Connect runs once every widget exists, since it reads the widget pointers and installs
    // filters on them.
    Connect();
    PublishDesignNames(this);
}

// The focus moves while the controls go; the dialog stops watching first.
FieldPropertiesDialog::~FieldPropertiesDialog() {
    disconnect(focusWatch_);
}

QWidget* FieldPropertiesDialog::BuildFieldPropertiesTab() {
    // Created without a parent; addTab in the constructor reparents it into tabMain.
    auto* page = new QWidget;
    const frmFieldProperties& form = *form_;
    // Add registers each widget with controls_ under its logic name, which is how Render's loop
    // over the logic's controls reaches it.
    txtFieldName = Add(form.txtFieldName, InputBox(page, form.txtFieldName, 120, 120, 4080));
    txtFieldDataType = Add(form.txtFieldDataType, InputBox(page, form.txtFieldDataType, 120, 510, 4080));
    for (quillet::Quillet* box : {txtFieldName, txtFieldDataType}) {
        box->SetReadOnly(true);
        box->SetBackColor(ReadOnlyGrey);
    }
    chkAddFieldToClass =
        Add(form.chkAddFieldToClass, CheckBox(page, form.chkAddFieldToClass, 4440, 150, 1920));

    fraProperties = Add(form.fraProperties,
                        Frame(page, "", ToQString(form.fraProperties.Caption), 120, 930, FrameWidth, 3510));
    txtPropertyName =
        Add(form.txtPropertyName, InputBox(fraProperties, form.txtPropertyName, 120, 180, 3300));
    // The data type label and combo are not registered; RenderTypes fills and selects the combo
    // itself.
    lblDataType = Label(fraProperties, "lblDataType", "VB &Data Type:", 3540, 225, 1140);
    cmbDataType = Named(new QComboBox(fraProperties), "cmbDataType");
    PlaceInTwips(cmbDataType, 4680, 180, 1395, 315);
    lblDataType->setBuddy(cmbDataType);

    fraPropertySettings =
        Frame(fraProperties, "fraPropertySettings", "Property Settings:", 120, 630, 5955, 1230);
    chkPropertyGet =
        Add(form.chkPropertyGet, CheckBox(fraPropertySettings, form.chkPropertyGet, 120, 300, 3720));
    chkPropertyLetSet =
        Add(form.chkPropertyLetSet, CheckBox(fraPropertySettings, form.chkPropertyLetSet, 120, 600, 3720));
    chkIsNullable =
        Add(form.chkIsNullable, CheckBox(fraPropertySettings, form.chkIsNullable, 120, 900, 3720));
    chkDefaultProperty =
        Add(form.chkDefaultProperty, CheckBox(fraPropertySettings, form.chkDefaultProperty, 3960, 300, 1900));

    fraFieldLength = Add(form.fraFieldLength, Frame(fraProperties, "", ToQString(form.fraFieldLength.Caption),
                                                    120, 1980, 5955, 1050));
    chkEnforceMaxLength =
        Add(form.chkEnforceMaxLength, CheckBox(fraFieldLength, form.chkEnforceMaxLength, 120, 330, 2400));
    txtMaxLength = Add(form.txtMaxLength, InputBox(fraFieldLength, form.txtMaxLength, 2520, 285, 780));
    // The length box drops its caption, lblChars beside it naming the unit instead, and takes
    // whole numbers only.
    txtMaxLength->SetCaptionVisible(quillet::capNone);
    txtMaxLength->SetStyle(quillet::qltWholeNumber);
    txtMaxLength->SetNumericFormat("0");
    // Placed again with the same rectangle now that its caption is hidden.
    PlaceInTwips(txtMaxLength, 2520, 285, 780, BoxHeight);
    // InputBox left the text empty; the starting value is set once the numeric style and format
    // are in place.
    txtMaxLength->SetText(ToQString(form.txtMaxLength.Text));
    lblChars =
        Add(form.lblChars, Label(fraFieldLength, "", ToQString(form.lblChars.Caption), 3360, 330, 1200));
    lblChars->setBuddy(txtMaxLength);
    chkDisplayTruncationMessage =
        Add(form.chkDisplayTruncationMessage,
            CheckBox(fraFieldLength, form.chkDisplayTruncationMessage, 120, 690, 5000));
    return page;
}

QWidget* FieldPropertiesDialog::BuildLookupTab() {
    auto* page = new QWidget;
    lblInst_0 = Label(page, "lblInst_0",
                      "If this field represents a value that is stored in a domain or lookup table, pick the "
                      "table and field that identifies the join and then choose the joined field(s) that you "
                      "want added to your class.",
                      120, 120, FrameWidth);
    lblInst_0->setWordWrap(true);
    // Label gave it one line of 255 twips; the wrapped instruction text is given 600.
    PlaceInTwips(lblInst_0, 120, 120, FrameWidth, 600);
    fraJoin =
        Add(form_->fraJoin, Frame(page, "", ToQString(form_->fraJoin.Caption), 120, 840, FrameWidth, 3600));
    lblTable = Label(fraJoin, "lblTable", "&Table:", 120, 345, 600);
    cmbTable = Named(new QComboBox(fraJoin), "cmbTable");
    PlaceInTwips(cmbTable, 720, 300, 2280, 315);
    lblTable->setBuddy(cmbTable);
    lblField = Label(fraJoin, "lblField", "F&ield:", 3120, 345, 600);
    cmbField = Named(new QComboBox(fraJoin), "cmbField");
    PlaceInTwips(cmbField, 3720, 300, 2355, 315);
    lblField->setBuddy(cmbField);
    chkUseOuterJoin = Add(form_->chkUseOuterJoin, CheckBox(fraJoin, form_->chkUseOuterJoin, 120, 720, 3000));
    lblAddFields = Label(fraJoin, "lblAddFields",
                         "&Add checked fields to class (as Read-Only Properties). Press F2 to change the "
                         "Property Name for the Field.",
                         120, 1035, 5955);
    lblAddFields->setWordWrap(true);
    PlaceInTwips(lblAddFields, 120, 1035, 5955, 450);
    lstFields = Named(new QTreeWidget(fraJoin), "lstFields");
    PlaceInTwips(lstFields, 120, 1500, 5955, 1980);
    lstFields->setHeaderLabels({"Property Alias", "Field Name"});
    lstFields->setColumnWidth(0, TwipsToPixels(2880));
    lstFields->setRootIsDecorated(false);
    // No click or key opens an editor by itself; the event filter opens column 0 on F2, and
    // AliasDelegate checks the result.
    lstFields->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstFields->setItemDelegateForColumn(0, new AliasDelegate(this));
    lblAddFields->setBuddy(lstFields);
    return page;
}

QWidget* FieldPropertiesDialog::BuildFormattingTab() {
    auto* page = new QWidget;
    lblInst_1 = Label(page, "lblInst_1",
                      "You can optionally format the data in this field using the standard FORMAT command "
                      "syntax. Only native VB datatypes can be formatted.",
                      120, 120, FrameWidth);
    lblInst_1->setWordWrap(true);
    PlaceInTwips(lblInst_1, 120, 120, FrameWidth, 600);
    fraFormatting = Frame(page, "fraFormatting", "Field Formatting:", 120, 840, FrameWidth, 3600);
    chkFormatOnGet =
        Add(form_->chkFormatOnGet, CheckBox(fraFormatting, form_->chkFormatOnGet, 120, 300, 5000));
    chkFormatOnLet = Add(form_->chkFormatOnLet,
                         CheckBox(fraFormatting, form_->chkFormatOnLet, 120, 300 + SideHeight, 5000));
    cmbFormatGet = FormatBox(fraFormatting, "cmbFormatGet");
    cmbFormatLet = FormatBox(fraFormatting, "cmbFormatLet");
    // The Let side is the Get side shifted down by SideHeight: with top 1620 its combo lands at
    // 2220, its sample box at 2580 and its output at 2955 twips, under chkFormatOnLet at 1920.
    BuildFormatSide(0, fraFormatting, 0);
    BuildFormatSide(1, fraFormatting, SideHeight);
    return page;
}

void FieldPropertiesDialog::BuildFormatSide(int side, QWidget* frame, double top) {
    // Side 0 is Get, side 1 is Let; the same index picks the array entries and the object-name
    // suffix, as in "txtInput_1".
    QComboBox* combo = side == 0 ? cmbFormatGet : cmbFormatLet;
    PlaceInTwips(combo, 360, top + 600, 5640, 315);
    const QString index = QString::number(side);
    lbvSampleInput[side] = Label(frame, "", "Type Sample Input to see sample output:", 360, top + 1005, 3420);
    lbvSampleInput[side]->setObjectName("lbvSampleInput_" + index);
    txtInput[side] = new QLineEdit(frame);
    txtInput[side]->setObjectName("txtInput_" + index);
    PlaceInTwips(txtInput[side], 3840, top + 960, 2160, 300);
    lbvSampleInput[side]->setBuddy(txtInput[side]);
    lbvSampleOutput[side] = Label(frame, "", "Sample output:", 360, top + 1335, 1500);
    lbvSampleOutput[side]->setObjectName("lbvSampleOutput_" + index);
    lblSampleOutput[side] = Label(frame, "", "<none>", 1920, top + 1335, 4080);
    lblSampleOutput[side]->setObjectName("lblSampleOutput_" + index);
    lblSampleOutput[side]->setTextFormat(Qt::PlainText);
}

void FieldPropertiesDialog::ConnectCheckBox(QCheckBox* box, ControlState& state) {
    // The logic takes the value only while its state is enabled; Render runs either way, so a
    // click on a box the logic has disabled is put back to the logic's value.
    connect(box, &QCheckBox::stateChanged, this, [this, box, &state] {
        if (state.Enabled) {
            form_->SetValue(state, CheckState(box->checkState()));
        }
        Render();
    });
}

void FieldPropertiesDialog::Connect() {
    ConnectCheckBox(chkAddFieldToClass, form_->chkAddFieldToClass);
    ConnectCheckBox(chkPropertyGet, form_->chkPropertyGet);
    ConnectCheckBox(chkPropertyLetSet, form_->chkPropertyLetSet);
    ConnectCheckBox(chkDefaultProperty, form_->chkDefaultProperty);
    ConnectCheckBox(chkIsNullable, form_->chkIsNullable);
    ConnectCheckBox(chkEnforceMaxLength, form_->chkEnforceMaxLength);
    ConnectCheckBox(chkDisplayTruncationMessage, form_->chkDisplayTruncationMessage);
    ConnectCheckBox(chkFormatOnGet, form_->chkFormatOnGet);
    ConnectCheckBox(chkFormatOnLet, form_->chkFormatOnLet);
    // Index first, then the logic's click handler; Render then shows whatever the handler changed.
    connect(cmbDataType, &QComboBox::currentIndexChanged, this, [this](int index) {
        form_->cmbDataType.ListIndex = index;
        form_->cmbDataType_Click();
        Render();
    });
    connect(tabMain, &QTabWidget::currentChanged, this, [this](int index) {
        form_->SelectTab(index);
        Render();
    });
    // Typing only stores the name: no handler and no render run per keystroke, so the box is not
    // reset while typed in; the name rule runs on focus loss through the filter installed below.
    connect(txtPropertyName, &quillet::Quillet::Change, this,
            [this] { form_->txtPropertyName.Text = FromQString(txtPropertyName->Text()).Text; });
    connect(txtMaxLength, &quillet::Quillet::Change, this,
            [this] { form_->txtMaxLength.Text = FromQString(txtMaxLength->Text()).Text; });
    // The filter goes on the focus proxy, the inner widget that takes and loses the focus.
    txtPropertyName->focusProxy()->installEventFilter(this);
    connect(cmbFormatGet, &QComboBox::editTextChanged, this, [this](const QString& text) {
        form_->cmbFormatGet.Text = FromQString(text).Text;
        form_->cmbFormatGet_Change();
        Render();
    });
    connect(cmbFormatLet, &QComboBox::editTextChanged, this, [this](const QString& text) {
        form_->cmbFormatLet.Text = FromQString(text).Text;
        form_->cmbFormatLet_Change();
        Render();
    });
    for (int side = 0; side < 2; ++side) {
        // side is captured by value, so each box's lambda keeps its own index.
        connect(txtInput[side], &QLineEdit::textChanged, this, [this, side](const QString& text) {
            form_->txtInput[side] = FromQString(text).Text;
            form_->txtInput_Change(side);
            Render();
        });
    }
    ConnectLookup();
    // After the logic's handler, AfterButton either closes the dialog or renders again, depending
    // on what the logic decided.
    ConnectCommand(cmdOK, [this] {
        form_->cmdOK_Click();
        AfterButton();
    });
    ConnectCommand(cmdCancel, [this] {
        form_->cmdCancel_Click();
        AfterButton();
    });
}

void FieldPropertiesDialog::ConnectLookup() {
    ConnectCheckBox(chkUseOuterJoin, form_->chkUseOuterJoin);
    connect(cmbTable, &QComboBox::currentIndexChanged, this, [this](int index) {
        form_->cmbTable.ListIndex = index;
        form_->cmbTable_Click();
        Render();
    });
    connect(cmbField, &QComboBox::currentIndexChanged, this, [this](int index) {
        form_->cmbField.ListIndex = index;
        form_->cmbField_Click();
        Render();
    });
    // A tick stores only the Checked flag and no render follows; at() checks the row against the
    // logic's rows.
    connect(lstFields, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        const int row = lstFields->indexOfTopLevelItem(item);
        form_->lstFields.Rows.at(row).Checked = item->checkState(0) == Qt::Checked;
    });
    // The list has the focus also while one of its rows is edited.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        const bool inList = now != nullptr && (now == lstFields || lstFields->isAncestorOf(now));
        // The logic's CancelButton flag gates both calls: the list gaining the focus runs GotFocus
        // only while the flag is set, and losing it runs LostFocus only while the flag is clear
        // and the dialog is visible.
        if (inList && form_->CancelButton) {
            form_->lstFields_GotFocus();
        } else if (!inList && !form_->CancelButton && isVisible()) {
            form_->lstFields_LostFocus();
        }
    });
    // Second filter target: F2 on the list, handled first in eventFilter.
    lstFields->installEventFilter(this);
}

bool FieldPropertiesDialog::CommitAlias(int row, const QString& text) {
    // Returns the logic's verdict; true lets the delegate write the text into the row.
    return form_->lstFields_AfterLabelEdit(row, FromQString(text).Text);
}

// The name box's focus loss runs the name rule; the focus going to a box or
// another window is no loss.
bool FieldPropertiesDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lstFields) {
        // F2 opens column 0 of the current row only when that row is also selected; returning true
        // keeps the list from handling the key too.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2 &&
            lstFields->currentItem() != nullptr && lstFields->currentItem()->isSelected()) {
            lstFields->editItem(lstFields->currentItem(), 0);
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    // Focus moves caused by Render, such as disabling the focused box, must not run the name rule,
    // hence the rendering_ check.
    if (event->type() == QEvent::FocusOut && !rendering_) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            form_->txtPropertyName_LostFocus();
            Render();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FieldPropertiesDialog::RenderTypes() {
    const QSignalBlocker blocker(cmbDataType);
    // Rebuilt only when the count differs; with the same count only the selection and enabled
    // state follow the logic.
    if (cmbDataType->count() != static_cast<int>(form_->cmbDataType.Items.size())) {
        cmbDataType->clear();
        for (const FormComboItem& item : form_->cmbDataType.Items) {
            cmbDataType->addItem(ToQString(item.Text), ToQString(item.Key));
        }
    }
    // Under the blocker, so selecting here does not run cmbDataType_Click again.
    cmbDataType->setCurrentIndex(form_->cmbDataType.ListIndex);
    cmbDataType->setEnabled(form_->cmbDataType.Enabled);
}

namespace {

// Fills an image combo with the logic's items when they differ, and selects.
void ShowItems(QComboBox* combo, const FormCombo& state) {
    const QSignalBlocker blocker(combo);
    bool same = combo->count() == static_cast<int>(state.Items.size());
    // Compares keys position by position; equal counts with equal keys keep the existing items, so
    // a changed text alone is not shown.
    for (int i = 0; same && i < combo->count(); ++i) {
        same = combo->itemData(i).toString() == ToQString(state.Items[i].Key);
    }
    if (!same) {
        combo->clear();
        for (const FormComboItem& item : state.Items) {
            combo->addItem(DesignIcon(item.Image), ToQString(item.Text), ToQString(item.Key));
        }
    }
    combo->setCurrentIndex(state.ListIndex);
    combo->setEnabled(state.Enabled);
}

// Data roles on column 0 of each lookup row: the row's key and its tag.
constexpr int KeyRole = Qt::UserRole;
constexpr int TagRole = Qt::UserRole + 1;

} // namespace

void FieldPropertiesDialog::RenderLookup() {
    ShowItems(cmbTable, form_->cmbTable);
    ShowItems(cmbField, form_->cmbField);
    RenderLookupRows();
    lstFields->setEnabled(form_->lstFields.Enabled);
}

// A list read again is filled anew; otherwise only texts and ticks follow.
void FieldPropertiesDialog::RenderLookupRows() {
    // Blocked so setText and setCheckState below do not raise itemChanged back into the logic.
    const QSignalBlocker blocker(lstFields);
    const std::vector<LookupRow>& rows = form_->lstFields.Rows;
    bool same = lstFields->topLevelItemCount() == static_cast<int>(rows.size());
    for (int i = 0; same && i < lstFields->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lstFields->topLevelItem(i);
        // A row counts as the same when both key and field name match; the alias text is left out,
        // as it changes with edits.
        same = item->data(0, KeyRole).toString() == ToQString(rows[i].Key) &&
               item->text(1) == ToQString(rows[i].FieldName);
    }
    if (!same) {
        lstFields->clear();
        for (const LookupRow& row : rows) {
            auto* item = new QTreeWidgetItem(lstFields, {ToQString(row.Text), ToQString(row.FieldName)});
            item->setData(0, KeyRole, ToQString(row.Key));
            item->setData(0, TagRole, ToQString(row.Tag));
            item->setIcon(0, DesignIcon("Field"));
            // Editable for the F2 editor, user-checkable for the tick in column 0.
            item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
        }
    }
    // Runs on every render for every row, so each alias and each tick shown always follow the
    // logic.
    for (int i = 0; i < lstFields->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lstFields->topLevelItem(i);
        item->setText(0, ToQString(rows[i].Text));
        item->setCheckState(0, rows[i].Checked ? Qt::Checked : Qt::Unchecked);
    }
}

void FieldPropertiesDialog::Render() {
    // Set for the whole pass so the name box's focus loss during rendering is ignored by the event
    // filter.
    rendering_ = true;
    // Tabs first, with visibility before selection; then each registered control, then the parts
    // controls_ does not handle.
    ShowTabs(tabMain, form_->Tabs, form_->SelectedTab, TabRenderOrder::VisibilityFirst);
    for (const ControlState* state : form_->Controls()) {
        controls_.Show(*state, RenderSignals::Blocked);
    }
    RenderTypes();
    RenderLookup();
    ShowText(cmbFormatGet, form_->cmbFormatGet);
    ShowText(cmbFormatLet, form_->cmbFormatLet);
    for (int side = 0; side < 2; ++side) {
        ShowText(txtInput[side], form_->txtInput[side]);
        lblSampleOutput[side]->setText(ToQString(form_->lblSampleOutput[side]));
    }
    rendering_ = false;
}

void FieldPropertiesDialog::AfterButton() {
    // Once the logic has hidden itself the dialog ends, Cancelled picking the result code.
    if (form_->Hidden) {
        done(form_->Cancelled ? Rejected : Accepted);
        return;
    }
    Render();
    // The logic may ask for the focus by name; only txtMaxLength is honoured here, and the request
    // is cleared so a later button does not repeat it.
    if (form_->FocusControl == "txtMaxLength") {
        txtMaxLength->setFocus();
    }
    form_->FocusControl.clear();
}

void FieldPropertiesDialog::FocusFirstControl() {
    // Any first control other than txtPropertyName falls to cmbTable on the lookup page.
    if (form_->FirstInTabOrder == "txtPropertyName") {
        txtPropertyName->setFocus();
    } else {
        cmbTable->setFocus();
    }
}

bool FieldPropertiesDialog::ShowModal() {
    // Load first so the first render shows the loaded state; the focus is set before exec shows
    // the window.
    form_->Form_Load();
    Render();
    FocusFirstControl();
    exec();
    // The answer comes from the logic after exec returns, not from exec's result code.
    return form_->Cancelled;
}

void FieldPropertiesDialog::reject() {
    // Once the logic is hidden the dialog is already ending through done, so nothing more happens;
    // otherwise this takes the same path as pressing Cancel.
    if (!form_->Hidden) {
        cmdCancel->click();
    }
}

void FieldPropertiesDialog::keyPressEvent(QKeyEvent* event) {
    // While CancelButton is clear, Esc is ignored and passed on, so QDialog never reaches reject
    // for it.
    if (event->key() == Qt::Key_Escape && !form_->CancelButton) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool QtFieldPropertiesLauncher::ShowFieldProperties(const std::shared_ptr<MOXProperty>& Field,
                                                    const std::shared_ptr<JOVClass>& Class,
                                                    bool EditLookups) {
    // A fresh logic object per call, declared before the dialog so it outlives it; the dialog
    // keeps only a pointer to it.
    frmFieldProperties form(*context_, *connection_);
    form.Field = Field;
    form.Class = Class;
    form.EditLookups = EditLookups;
    FieldPropertiesDialog dialog(form, owner_);
    return dialog.ShowModal();
}
