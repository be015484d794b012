/*
 * Builds the Project Properties dialog from controls placed in twips, registers each under its
 * design name in controls_, and connects their Qt signals to the frmProjectProperties logic. Every
 * user action goes through Handle, which runs the logic's handler, redraws the whole state through
 * Render and closes the dialog once the logic has cleared Shown. A render pushes each control's
 * state, then the tabs, the combo, the prefix list and the focus. Signals raised while rendering
 * trigger another pass instead of a nested one. ShowModal attaches the logic, runs exec and
 * detaches it, and every handler does nothing while no logic is attached.
 */
#include "ProjectPropertiesDialog.h"

#include "ControlRenderer.h"
#include "DesignFont.h"
#include "DesignIcons.h"
#include "DesignNames.h"
#include "EditPrefixDialog.h"
#include "HeldCommands.h"
#include "LoggingTableDialog.h"
#include "ODBCLogonDialog.h"
#include "QtText.h"
#include "Twips.h"
#include "quillet/PropertyBag.h"
#include "quillet/Quillet.h"
#include "quillet/QuillexClasses.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

namespace {

// The dialog's fixed outer size, converted to pixels by setFixedSize in the constructor.
constexpr int FormWidth = 8790;  // twips
constexpr int FormHeight = 6300; // twips
// Every tab page's frame gets this place and size through TabFrame.
constexpr int FrameWidth = 8385;
constexpr int FrameHeight = 4950;
constexpr int BoxWidth = 4200;
constexpr int ProjectNameWidth = 4620;
// Height of a box whose caption is visible; txtAutoSave, the one box without a caption, takes
// LineHeight instead.
constexpr int CaptionedBoxHeight = 555;
constexpr int LineHeight = 315;
// Where AddHelpArea puts the question icon on every page that has a help area.
constexpr int HelpPictureLeft = 105;
constexpr int HelpPictureTop = 3255;

// The fallback face for "Tahoma" is wider than the design's: a placed
// caption keeps its whole text, and a word-wrapped help text takes the room
// down to its frame's foot.
void FitToFont(QWidget* widget) {
    // Covers push buttons, check boxes and radio buttons; expandedTo keeps the larger of the
    // placed and hinted width and height, so a control only ever grows.
    if (qobject_cast<QAbstractButton*>(widget) != nullptr) {
        widget->resize(widget->size().expandedTo(widget->sizeHint()));
    }
    const auto* label = qobject_cast<QLabel*>(widget);
    // Only word-wrapped labels inside a parent are stretched, down to 90 twips above the parent's
    // bottom. With a 300 px parent and a 294 px foot, a label at y 200 that is 40 px high grows to
    // 94 px; std::max keeps a taller label as it is.
    if (label != nullptr && label->wordWrap() && widget->parentWidget() != nullptr) {
        const int foot = widget->parentWidget()->height() - TwipsToPixels(90);
        widget->resize(widget->width(), std::max(widget->height(), foot - widget->y()));
    }
}

// A fixed, top-aligned, wrapping text; it is not added to controls_, so the logic's state cannot
// find it by name.
QLabel* Note(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
             int height) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceInTwips(label, left, top, width, height);
    return label;
}

// Draws the icon at 16 by 16 pixels in a 240-twip square; this helper does not register the label,
// so callers that need it by name add it themselves, as imgForm does.
QLabel* Picture(QWidget* parent, const char* name, const QIcon& icon, int left, int top) {
    auto* picture = new QLabel(parent);
    picture->setObjectName(name);
    picture->setPixmap(icon.pixmap(16, 16));
    PlaceInTwips(picture, left, top, 240, 240);
    return picture;
}

// rect().center() is in the window's own coordinates, so subtracting it from the screen centre
// gives the top-left corner; with no primary screen the window stays where it is.
void CentreOnScreen(QWidget* window) {
    if (const QScreen* screen = QApplication::primaryScreen()) {
        window->move(screen->availableGeometry().center() - window->rect().center());
    }
}

std::string ModelText(const QString& text) {
    return FromQString(text).Text;
}

} // namespace

// Creates the widget under its parent and hands it to controls_, which is how Control,
// ConnectHandlers and the renderer find it later.
template <typename Widget> Widget* frmProjectPropertiesDialog::Named(const char* name, QWidget* parent) {
    return controls_.Add(name, new Widget(parent));
}

// CustomizeWindowHint together with only WindowTitleHint gives a title bar with no system buttons.
frmProjectPropertiesDialog::frmProjectPropertiesDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("frmProjectProperties");
    setWindowTitle("Project Properties");
    setFont(DesignFont("Tahoma", 8.25));
    tabMain = new QTabWidget(this);
    tabMain->setObjectName("tabMain");
    PlaceInTwips(tabMain, 120, 120, 8550, 5580);
    // Caption indices 0 to 5 follow the order in which the pages are added, so the table must list
    // the captions in this same order.
    const auto caption = [](std::size_t tab) { return ToQString(ProjectPropertiesTabCaptions[tab]); };
    tabMain->addTab(GeneralPage(), caption(0));
    tabMain->addTab(VBProjectPage(), caption(1));
    tabMain->addTab(CodeGenerationPage(), caption(2));
    tabMain->addTab(ComponentServicesPage(), caption(3));
    tabMain->addTab(FormsPage(), caption(4));
    tabMain->addTab(VariablesPage(), caption(5));
    cmdOK = Named<QPushButton>("cmdOK", this);
    cmdCancel = Named<QPushButton>("cmdCancel", this);
    PlaceInTwips(cmdOK, 6180, 5820, 1155, 375);
    PlaceInTwips(cmdCancel, 7500, 5820, 1155, 375);
    // Enter clicks OK; Cancel is not auto-default, so giving it the focus does not make it the
    // button that Enter presses.
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    cmdCancel->setAutoDefault(false);
    setFixedSize(TwipsToPixels(FormWidth), TwipsToPixels(FormHeight));
    // Must come after all pages are built, because it only connects controls already in controls_
    // and uses cmbVBVersion and lstPrefixes directly.
    ConnectHandlers();
    PublishDesignNames(this);
}

// The focus moves while the controls go; the dialog no longer listens then.
frmProjectPropertiesDialog::~frmProjectPropertiesDialog() {
    disconnect(qApp, nullptr, this, nullptr);
    logic_ = nullptr;
}

// Registers the frame under its name and gives every page the same frame position.
QGroupBox* frmProjectPropertiesDialog::TabFrame(const char* name, QWidget* page) {
    auto* frame = Named<QGroupBox>(name, page);
    PlaceInTwips(frame, 60, 60, FrameWidth, FrameHeight);
    return frame;
}

quillet::Quillet* frmProjectPropertiesDialog::NameBox(const char* name, QWidget* parent, int left, int top,
                                                      int width, int style, int maxLength) {
    // txtAutoSave alone hides its caption and gets the single-line height; every other box shows
    // its caption.
    const bool captioned = std::string_view(name) != "txtAutoSave";
    MemoryPropertyBag bag;
    bag.SetValue("CaptionVisible", captioned ? 2 : 0);
    bag.SetValue("Style", style);
    bag.SetValue("MaxLength", maxLength);
    bag.SetValue("BackColor", BagColorValue(0xFFFFFF));
    bag.SetValue("Font", DesignFont("Tahoma", 8.25));
    // Whole-number boxes also get the number format "0".
    if (style == quillet::qltWholeNumber) {
        bag.SetValue("NumericFormat", "0");
    }
    // The box is created by class name from the property bag, then registered under its design
    // name.
    auto* box = controls_.Add(
        name, qobject_cast<quillet::Quillet*>(quillet::CreateControl("Quillex.Quillet", parent, bag)));
    PlaceInTwips(box, left, top, width, captioned ? CaptionedBoxHeight : LineHeight);
    return box;
}

QWidget* frmProjectPropertiesDialog::GeneralPage() {
    auto* page = new QWidget;
    QGroupBox* frame = TabFrame("fraGeneral", page);
    // The project name's caption carries the whole product title.
    NameBox("txtProjectName", frame, 240, 300, ProjectNameWidth);
    NameBox("txtAuthor", frame, 4980, 300, 2520, quillet::qltProperName);
    // A plain QLineEdit rather than a Quillet, so ConnectHandlers reports it through textChanged,
    // with no key filters.
    auto* description = Named<QLineEdit>("txtProjectDescription", frame);
    PlaceInTwips(description, 240, 1170, 7260, LineHeight);
    auto* descriptionLabel = Named<QLabel>("lblProjectDescription", frame);
    // The buddy makes the label's mnemonic move the focus to the description box; lblMinutes does
    // the same for the interval box.
    descriptionLabel->setBuddy(description);
    PlaceInTwips(descriptionLabel, 240, 960, 4000, 195);
    PlaceInTwips(Named<QCheckBox>("chkAutoSave", frame), 240, 1650, 2760, 300);
    quillet::Quillet* interval = NameBox("txtAutoSave", frame, 3030, 1650, 500, quillet::qltWholeNumber);
    auto* minutes = Named<QLabel>("lblMinutes", frame);
    minutes->setBuddy(interval);
    PlaceInTwips(minutes, 3600, 1695, 900, 195);
    auto* prefixes = Named<QGroupBox>("fraPrefixes", frame);
    PlaceInTwips(prefixes, 240, 2160, 7260, 1800);
    // The three file-prefix boxes take at most 5 characters.
    NameBox("txtClass", prefixes, 240, 300, 1300, quillet::qltStandard, 5);
    NameBox("txtModule", prefixes, 1680, 300, 1300, quillet::qltStandard, 5);
    // Picture does not register labels, so imgForm is added to controls_ here.
    controls_.Add("imgForm", Picture(prefixes, "imgForm", DesignIcon("Form"), 3150, 540));
    NameBox("txtForms", prefixes, 3480, 300, 1300, quillet::qltStandard, 5);
    Note(prefixes, "lblFilePrefixes",
         "The file prefixes listed here will be inserted in front of the file name. (not the object name)",
         240, 1020, 3840, 420);
    PlaceInTwips(Named<QPushButton>("cmdSetDefaults", prefixes), 4200, 1020, 1440, 375);
    PlaceInTwips(Named<QPushButton>("cmdRestoreDefaults", prefixes), 5700, 1020, 1440, 375);
    return page;
}

QWidget* frmProjectPropertiesDialog::VBProjectPage() {
    auto* page = new QWidget;
    QGroupBox* frame = TabFrame("fraVBProjectSettings", page);
    Note(frame, "lblVBNote", "Type the Visual Basic information required for this COM Object.", 240, 300,
         7200, 195);
    // The VB project name is limited to 38 characters.
    NameBox("txtVBProjectName", frame, 240, 600, BoxWidth, quillet::qltStandard, 38);
    NameBox("txtVBProjectDescription", frame, 240, 1260, 7260);
    PlaceInTwips(Named<QLabel>("lblVBVersion", frame), 240, 1950, 2000, 195);
    // Kept in a field because Attach fills it, RenderCombo selects in it and ConnectHandlers
    // connects it by pointer.
    cmbVBVersion = Named<QComboBox>("cmbVBVersion", frame);
    PlaceInTwips(cmbVBVersion, 240, 2160, BoxWidth, 330);
    PlaceInTwips(Named<QCheckBox>("chkWrapClasses", frame), 240, 2700, 5000, 300);
    NameBox("txtWrapperClass", frame, 240, 3060, BoxWidth);
    PlaceInTwips(Named<QCheckBox>("chkUseGlobalAdoCon", frame), 240, 3720, 4000, 300);
    PlaceInTwips(Named<QLabel>("lblInst", frame), 240, 4020, 7200, 195);
    return page;
}

void frmProjectPropertiesDialog::AddHelpArea(QGroupBox* frame, const char* picture, const char* title,
                                             const char* text) {
    // The icon is not registered, but the title and text labels are, so the logic can fill them by
    // name.
    Picture(frame, picture, style()->standardIcon(QStyle::SP_MessageBoxQuestion), HelpPictureLeft,
            HelpPictureTop);
    auto* titleLabel = Named<QLabel>(title, frame);
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    auto* textLabel = Named<QLabel>(text, frame);
    // Both labels show their text literally, whatever characters it contains.
    for (QLabel* label : {titleLabel, textLabel}) {
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    // Wrapping makes FitToFont stretch the help text down to its frame's foot when the logic
    // places it.
    textLabel->setWordWrap(true);
}

QWidget* frmProjectPropertiesDialog::CodeGenerationPage() {
    auto* page = new QWidget;
    QGroupBox* frame = TabFrame("fraCodeGenerationOptions", page);
    // These check boxes and the radio buttons below are created without a PlaceInTwips call here.
    for (const char* box : {"chkUseTransactions", "chkWriteToLog", "chkWeb", "chkDoNotExposeChildren",
                            "chkTrackPropertyChanges", "chkMTS", "chkForms"}) {
        Named<QCheckBox>(box, frame);
    }
    // The radio buttons share one parent, so by Qt's default checking one unchecks the other two.
    for (const char* option : {"optServer", "optClient", "optBoth"}) {
        Named<QRadioButton>(option, frame);
    }
    AddHelpArea(frame, "imgCodeGenerationHelp", "lblControl", "lblHelp");
    return page;
}

QWidget* frmProjectPropertiesDialog::ComponentServicesPage() {
    auto* page = new QWidget;
    QGroupBox* frame = TabFrame("fraMTS", page);
    PlaceInTwips(Named<QCheckBox>("chkDontRetrieve", frame), 330, 345, 6000, 240);
    PlaceInTwips(Named<QCheckBox>("chkLogTransactions", frame), 330, 660, 4000, 240);
    auto* options = Named<QGroupBox>("fraDBOptions", frame);
    PlaceInTwips(options, 330, 990, 7110, 2160);
    PlaceInTwips(Named<QLabel>("lblDBConnection", options), 150, 270, 3000, 195);
    PlaceInTwips(Named<QLineEdit>("txtDBConnection", options), 150, 480, 6300, LineHeight);
    PlaceInTwips(Named<QPushButton>("cmdEditDBConnection", options), 6510, 465, 450, 345);
    PlaceInTwips(Named<QLabel>("lblTableName", options), 150, 900, 2000, 195);
    PlaceInTwips(Named<QLineEdit>("txtTableName", options), 150, 1110, 3600, LineHeight);
    PlaceInTwips(Named<QPushButton>("cmdTableOptions", options), 3870, 1095, 1200, 345);
    PlaceInTwips(Named<QCheckBox>("chkAllowLogChange", options), 150, 1620, 5000, 240);
    AddHelpArea(frame, "imgComponentServicesHelp", "lblTitle", "lblCSHelp");
    return page;
}

QWidget* frmProjectPropertiesDialog::FormsPage() {
    auto* page = new QWidget;
    AddHelpArea(TabFrame("fraForms", page), "imgFormsHelp", "lblFormsTitle", "lblFormsHelp");
    return page;
}

QWidget* frmProjectPropertiesDialog::VariablesPage() {
    auto* page = new QWidget;
    QGroupBox* frame = TabFrame("fraVariables", page);
    // Column 0 holds the row's key under Qt::UserRole, which RenderPrefixes compares to decide
    // whether to rebuild the list.
    lstPrefixes = Named<QTreeWidget>("lstPrefixes", frame);
    lstPrefixes->setHeaderLabels({"DataType", "Prefix"});
    lstPrefixes->setRootIsDecorated(false);
    lstPrefixes->setUniformRowHeights(true);
    lstPrefixes->header()->setSectionsMovable(false);
    PlaceInTwips(lstPrefixes, 240, 300, 3900, 4050);
    Note(frame, "lblDoubleClick", "Double-Click an entry to edit the variable prefix.", 4320, 300, 3200, 420);
    Note(frame, "lblNoPrefix",
         "Variables that do not have a prefix defined will be prefixed with \"mvar\" automatically to avoid "
         "naming "
         "conflicts.",
         4320, 840, 3200, 840);
    PlaceInTwips(Named<QPushButton>("cmdSetAsDefault", frame), 4320, 3420, 1500, 375);
    PlaceInTwips(Named<QPushButton>("cmdRestorePrefixes", frame), 5940, 3420, 1500, 375);
    return page;
}

QWidget* frmProjectPropertiesDialog::Control(const std::string& name) const {
    return controls_.Find(name);
}

void frmProjectPropertiesDialog::ConnectHandlers() {
    // Dispatches on each registered control's type; labels, frames, push buttons, the combo and
    // the list get no handler from this loop.
    for (const auto& [name, widget] : controls_.Widgets()) {
        if (auto* box = qobject_cast<quillet::Quillet*>(widget)) {
            ConnectQuillet(name, box);
        } else if (auto* option = qobject_cast<QRadioButton*>(widget)) {
            // The init-capture copies the name, so the lambda keeps it after the loop ends.
            connect(option, &QRadioButton::toggled, this, [this, name = name](bool chosen) {
                // Only the button that becomes chosen reports; the one switched off stays silent,
                // so a single click gives exactly one OptionClick.
                if (chosen) {
                    Handle([&] { logic_->OptionClick(name); });
                }
            });
        } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
            connect(check, &QCheckBox::toggled, this, [this, name = name](bool checked) {
                Handle([&] { logic_->SetValue(name, checked ? 1 : 0); });
            });
        } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
            connect(line, &QLineEdit::textChanged, this, [this, name = name](const QString& text) {
                Handle([&] { logic_->SetText(name, ModelText(text)); });
            });
        }
    }
    // This also fires when RenderTabs changes the current tab; that Handle call then only asks the
    // running Render for another pass.
    connect(tabMain, &QTabWidget::currentChanged, this,
            [this](int index) { Handle([&] { logic_->tabMain_Click(index); }); });
    // Passes the item's key, such as "VB6", rather than its display text.
    connect(cmbVBVersion, &QComboBox::currentIndexChanged, this, [this](int index) {
        Handle([&] { logic_->cmbVBVersion_Click(cmbVBVersion->itemData(index).toString().toStdString()); });
    });
    // The box shows its help before the connection dialog opens over it.
    ConnectCommand(qobject_cast<QPushButton*>(Control("cmdEditDBConnection")), [this] {
        Control("txtDBConnection")->setFocus();
        Handle([&] { logic_->cmdEditDBConnection_Click(); });
    });
    ConnectCommand(qobject_cast<QPushButton*>(Control("cmdTableOptions")),
                   [this] { Handle([&] { logic_->cmdTableOptions_Click(); }); });
    // cmdCancel is missing from this list on purpose: the button calls reject, which Esc also
    // reaches, so both go through cmdCancel_Click.
    ConnectButton("cmdSetDefaults", &frmProjectProperties::cmdSetDefaults_Click);
    ConnectButton("cmdRestoreDefaults", &frmProjectProperties::cmdRestoreDefaults_Click);
    ConnectButton("cmdSetAsDefault", &frmProjectProperties::cmdSetAsDefault_Click);
    ConnectButton("cmdRestorePrefixes", &frmProjectProperties::cmdRestorePrefixes_Click);
    ConnectButton("cmdOK", &frmProjectProperties::cmdOK_Click);
    // The selection goes straight into SelectedPrefix without Handle or a render: -1 when nothing
    // is selected, otherwise the index of the first selected row.
    connect(lstPrefixes, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (logic_ != nullptr) {
            const auto selected = lstPrefixes->selectedItems();
            logic_->SelectedPrefix =
                selected.isEmpty() ? -1 : lstPrefixes->indexOfTopLevelItem(selected.front());
        }
    });
    connect(lstPrefixes, &QTreeWidget::itemDoubleClicked, this, [this] {
        // While CommandsHeld reports true for the dialog, a double-click is ignored.
        if (!CommandsHeld(this)) {
            Handle([&] { logic_->lstPrefixes_DblClick(); });
        }
    });
    ConnectCommand(cmdCancel, [this] { reject(); });
    ConnectFocus();
}

// The filters run before the box acts on the key, so they are connected
// directly and answer through the references.
void frmProjectPropertiesDialog::ConnectQuillet(const std::string& name, quillet::Quillet* box) {
    // The text is read from the box when the signal arrives, not captured when the connection is
    // made.
    connect(box, &quillet::Quillet::Change, this,
            [this, name, box] { Handle([&] { logic_->SetText(name, ModelText(box->Text())); }); });
    connect(
        box, &quillet::Quillet::KeyDown, this,
        [this, name](short& keyCode, short&) {
            // With no logic attached the key passes through unchanged; otherwise the logic's
            // return value replaces the key the box will handle.
            if (logic_ != nullptr) {
                keyCode = logic_->KeyDown(name, keyCode);
            }
        },
        Qt::DirectConnection);
    connect(
        box, &quillet::Quillet::KeyPress, this,
        [this, name](short& keyAscii) {
            if (logic_ != nullptr) {
                keyAscii = logic_->KeyPress(name, keyAscii);
            }
        },
        Qt::DirectConnection);
}

// The logic is looked up on each click, so a click while no logic is attached does nothing.
void frmProjectPropertiesDialog::ConnectButton(const char* name, void (frmProjectProperties::*handler)()) {
    ConnectCommand(qobject_cast<QPushButton*>(Control(name)), [this, handler] {
        if (logic_ != nullptr) {
            frmProjectProperties& logic = *logic_;
            Handle([&logic, handler] { (logic.*handler)(); });
        }
    });
}

void frmProjectPropertiesDialog::ConnectFocus() {
    // focusChanged is application-wide; OnFocusChanged keeps only moves between the dialog's own
    // named controls.
    connect(qApp, &QApplication::focusChanged, this, &frmProjectPropertiesDialog::OnFocusChanged);
}

void frmProjectPropertiesDialog::OnFocusChanged(QWidget* old, QWidget* now) {
    if (logic_ == nullptr) {
        return;
    }
    // Unregistered widgets and widgets outside the dialog give an empty name.
    const std::string left = controls_.NameOf(old, this);
    const std::string entered = controls_.NameOf(now, this);
    // LostFocus comes before GotFocus, and each goes through its own Handle and render; going from
    // txtAuthor to txtClass gives LostFocus("txtAuthor"), then GotFocus("txtClass"). If both
    // widgets map to the same name, nothing is reported.
    if (!left.empty() && left != entered) {
        Handle([&] { logic_->LostFocus(left); });
    }
    if (!entered.empty() && entered != left) {
        Handle([&] { logic_->GotFocus(entered); });
        // Runs after GotFocus, so it applies the selection that the focus rule just set.
        SelectAfterFocus(entered);
    }
}

// A click that gives the focus also places the cursor; the selection a focus
// rule made is applied after it.
void frmProjectPropertiesDialog::SelectAfterFocus(const std::string& name) {
    const ControlState& state = logic_->Control(name);
    // Only QLineEdit controls get the selection; Quillet boxes and empty selections are skipped.
    auto* box = qobject_cast<QLineEdit*>(Control(name));
    if (box == nullptr || state.SelLength == 0) {
        return;
    }
    // A zero-delay timer runs after the current event is handled, and it is tied to the box, so it
    // is dropped if the box is deleted first.
    QTimer::singleShot(0, box, [box, start = state.SelStart, length = state.SelLength] {
        box->setSelection(start, length);
    });
}

void frmProjectPropertiesDialog::Attach(frmProjectProperties& logic) {
    logic_ = &logic;
    // Resetting the counter lets the first render move the focus whenever the logic already counts
    // focus moves.
    focusMovesShown_ = 0;
    {
        // Clearing and refilling under the blocker keeps currentIndexChanged from reaching
        // cmbVBVersion_Click.
        const QSignalBlocker blocker(cmbVBVersion);
        cmbVBVersion->clear();
        const std::pair<const char*, const char*> items[] = {
            {"VB5", "Microsoft Visual Basic 5.0 (SP 3 or higher)"}, {"VB6", "Microsoft Visual Basic 6.0"}};
        // Items follow the order of VBVersionItems; keys missing from the two-entry table are
        // skipped. For example, {"VB6", "VB5"} lists VB6 first.
        for (const std::string& key : logic.VBVersionItems) {
            for (const auto& [itemKey, text] : items) {
                if (key == itemKey) {
                    cmbVBVersion->addItem(DesignIcon(key), text, QString::fromStdString(key));
                }
            }
        }
    }
    Render();
}

void frmProjectPropertiesDialog::ShowModal(frmProjectProperties& logic) {
    Attach(logic);
    CentreOnScreen(this);
    exec();
    // Detaching after exec makes signals raised while the dialog closes, such as focus changes, do
    // nothing.
    logic_ = nullptr;
}

void frmProjectPropertiesDialog::reject() {
    // With no logic attached, Esc closes the dialog directly.
    if (logic_ == nullptr) {
        QDialog::reject();
        return;
    }
    // The dialog does not close here; Handle closes it only if cmdCancel_Click clears Shown.
    Handle([&] { logic_->cmdCancel_Click(); });
}

void frmProjectPropertiesDialog::Handle(const std::function<void()>& handler) {
    if (logic_ == nullptr) {
        return;
    }
    handler();
    Render();
    // The isVisible check keeps done from running on a dialog that was attached but never shown;
    // done ends exec with Rejected after a cancel and Accepted otherwise.
    if (!logic_->Shown && isVisible()) {
        done(logic_->Cancelled ? QDialog::Rejected : QDialog::Accepted);
    }
}

// Showing the state sets texts and values, which may raise the controls'
// own signals; what they change is shown by a further pass.
void frmProjectPropertiesDialog::Render() {
    // A signal raised during RenderOnce reaches Handle, which calls Render again; that nested call
    // only marks another pass, and the loop repeats until a whole pass raises nothing.
    if (rendering_) {
        renderAgain_ = true;
        return;
    }
    rendering_ = true;
    do {
        renderAgain_ = false;
        RenderOnce();
    } while (renderAgain_);
    rendering_ = false;
}

void frmProjectPropertiesDialog::RenderOnce() {
    for (const auto& [name, state] : logic_->Controls()) {
        controls_.Show(state, RenderSignals::Raised);
        // Placed controls are fitted after Show, so the fallback font only ever grows them past
        // their design size.
        if (state.Place) {
            FitToFont(Control(name));
        }
    }
    RenderTabs();
    RenderCombo();
    RenderPrefixes();
    // Focus comes last, after the tabs have been shown.
    RenderFocus();
}

void frmProjectPropertiesDialog::RenderTabs() {
    ShowTabs(tabMain, logic_->Tabs, logic_->CurrentTab, TabRenderOrder::VisibilityFirst);
}

void frmProjectPropertiesDialog::RenderCombo() {
    const QSignalBlocker blocker(cmbVBVersion);
    // findData returns -1 for an unknown key, which leaves the combo with no selection.
    cmbVBVersion->setCurrentIndex(cmbVBVersion->findData(QString::fromStdString(logic_->VBVersionSelected)));
}

// Rows of the same keys are updated in place, so the selection stays.
void frmProjectPropertiesDialog::RenderPrefixes() {
    const auto& rows = logic_->lstPrefixes;
    // The rows count as the same only if the count matches and every key matches in order; [a, b]
    // against [a, b, c] forces a rebuild, which drops the selection.
    bool sameRows = lstPrefixes->topLevelItemCount() == static_cast<int>(rows.size());
    for (int i = 0; sameRows && i < lstPrefixes->topLevelItemCount(); ++i) {
        sameRows = lstPrefixes->topLevelItem(i)->data(0, Qt::UserRole) == ToQString(rows[i].Key);
    }
    if (!sameRows) {
        lstPrefixes->clear();
        for (const PrefixRow& row : rows) {
            auto* item = new QTreeWidgetItem(lstPrefixes);
            item->setData(0, Qt::UserRole, ToQString(row.Key));
            item->setIcon(0, DesignIcon(row.Image));
        }
    }
    // Texts and prefixes are rewritten on every pass, while icons are set only when the list is
    // rebuilt.
    for (int i = 0; i < lstPrefixes->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lstPrefixes->topLevelItem(i);
        item->setText(0, ToQString(rows[i].Text));
        item->setText(1, ToQString(rows[i].Prefix));
    }
}

// The real focus follows only the moves the rules made.
void frmProjectPropertiesDialog::RenderFocus() {
    if (focusMovesShown_ == logic_->FocusMoves) {
        return;
    }
    // The counter advances even when the target name is unknown, in which case the focus stays
    // where it is.
    focusMovesShown_ = logic_->FocusMoves;
    if (QWidget* target = Control(logic_->Focus)) {
        target->setFocus();
    }
}

frmProjectProperties::FormLoader ProjectPropertiesDialogLoader(QWidget* owner) {
    // Each call makes a new dialog that the caller owns.
    return [owner] { return std::make_unique<frmProjectPropertiesDialog>(owner); };
}

ProjectPropertiesServices QtProjectPropertiesServices(
    ProgramContext& context, DataSourceConnection& connection,
    std::function<void(const std::string& WarningText, long WarningNumber)> DisplayWarning) {
    // The lambdas hold context and connection by reference, so both must outlive the returned
    // services.
    return {
        .frmODBCLogon =
            [&context, &connection](int FormMode, const std::string& ConnectionString) {
                frmODBCLogon logon(context, connection,
                                   ODBCLogonDialogLoader(QApplication::activeModalWidget()));
                logon.CalledByMTS = true;
                logon.FormMode = FormMode;
                logon.ConnectionString = ConnectionString;
                logon.Show();
                return logon.ConnectionString;
            },
        .frmLoggingTable =
            [&context](const std::string& LogDatabaseConnection, const std::string& TableName) {
                // The table name comes before the connection here, the reverse of the lambda's own
                // parameter order.
                ShowLoggingTable(context, QApplication::activeModalWidget(), TableName,
                                 LogDatabaseConnection);
            },
        .DisplayWarning = std::move(DisplayWarning),
        .EditPrefixLoader = [] { return EditPrefixDialogLoader(QApplication::activeModalWidget())(); },
    };
}
