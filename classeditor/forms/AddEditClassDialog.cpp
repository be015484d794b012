/*
 * Builds the class editor's fixed dialog from the logic's control state and keeps the two in step.
 * Each widget gets the state's name and caption and is registered in controls_, so renders and
 * focus handlers find it by name. Every input (buttons, name boxes, ticks, tabs, lists, tools,
 * focus) goes through Handle, which runs the logic's handler, reports any error and then calls
 * Render. Render copies the state back onto the widgets with their signals blocked. It refills a
 * list only when the list's state changed, and it moves the focus only when the logic asked for a
 * move.
 */
#include "AddEditClassDialog.h"

#include "ClassEditorLists.h"
#include "CommandBar.h"
#include "ControlRenderer.h"
#include "DesignFont.h"
#include "DesignNames.h"
#include "HeldCommands.h"
#include "QtText.h"
#include "RelationshipListsInput.h"
#include "Twips.h"
#include "quillet/PropertyBag.h"
#include "quillet/Quillet.h"
#include "quillet/QuillexClasses.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <algorithm>
#include <utility>

namespace {

// The layout, in twips; tab pages place their controls from the page's corner.
constexpr double FormWidth = 8790;
constexpr double FormHeight = 6510;
constexpr double TabLeft = 45;
constexpr double TabTop = 45;
constexpr double TabWidth = 8685;
constexpr double TabHeight = 5970;
constexpr double BoxHeight = 315;
constexpr double ButtonTop = 6090;
constexpr double ButtonWidth = 1200;
constexpr double ButtonHeight = 345;
constexpr double ListTop = 540;
constexpr double ListHeight = 4860;
// Back colour of the read-only name boxes, handed to BagColorValue as an RGB value.
constexpr std::uint32_t ReadOnlyGrey = 0xC0C0C0;
// The most characters an editable name box accepts; read-only boxes get no limit.
constexpr short NameLength = 38;

// The six tab captions fit the designed width only with narrower padding than
// the desktop style gives: the desktop fonts are wider than the designed one.
class NarrowTabsStyle : public QProxyStyle {
public:
    // Only the horizontal padding of a tab is capped at 14 pixels; every other metric stays as the
    // desktop style gives it.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        return metric == PM_TabBarTabHSpace ? std::min(value, 14) : value;
    }
};

} // namespace

AddEditClassDialog::AddEditClassDialog(frmAddEditClass& logic, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), logic_(&logic) {
    const ClassEditorControls& c = logic.Controls;
    setObjectName("frmAddEditClass");
    setFont(DesignFont("Tahoma", 8.25));
    setFixedSize(TwipsToPixels(FormWidth), TwipsToPixels(FormHeight));

    tabMain = new QTabWidget(this);
    tabMain->setObjectName("tabMain");
    // The style is parented to tabMain so it is deleted with the tab widget, because setStyle does
    // not take ownership of a style.
    auto* tabStyle = new NarrowTabsStyle;
    tabStyle->setParent(tabMain);
    tabMain->tabBar()->setStyle(tabStyle);
    PlaceInTwips(tabMain, TabLeft, TabTop, TabWidth, TabHeight);
    // One page per tab state, so c.Tabs must hold at least six entries: the loop reads c.Tabs[0]
    // through c.Tabs[5].
    std::array<QWidget*, 6> pages{};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        pages[i] = new QWidget(tabMain);
        tabMain->addTab(pages[i], ToQString(c.Tabs[i].Caption));
    }
    BuildGeneralTab(pages[0]);
    BuildRelationshipTab(pages[1]);
    BuildPropertiesTab(pages[2]);
    BuildMemberTab(pages[3], lblMethods, lstMethods, c.lblMethods, c.lstMethods);
    BuildMemberTab(pages[4], lblEvents, lstEvents, c.lblEvents, c.lstEvents);

    cmdOK = controls_.Add("cmdOK", new QPushButton(ToQString(c.cmdOK.Caption), this));
    // OK's left edge is 8790 - 2400 - 180 = 6210, so it ends at 7410, 90 twips before Cancel's
    // left edge at 8790 - 1200 - 90 = 7500. Cancel then ends 90 twips before the form's right
    // edge.
    PlaceInTwips(cmdOK, FormWidth - 2 * ButtonWidth - 180, ButtonTop, ButtonWidth, ButtonHeight);
    cmdOK->setDefault(true);
    cmdCancel = controls_.Add("cmdCancel", new QPushButton(ToQString(c.cmdCancel.Caption), this));
    PlaceInTwips(cmdCancel, FormWidth - ButtonWidth - 90, ButtonTop, ButtonWidth, ButtonHeight);
    // Only OK is the default button, so Enter in a name box presses OK and never Cancel.
    cmdCancel->setAutoDefault(false);

    // When a screen is known, the dialog's centre is moved onto the centre of that screen's
    // available area.
    if (const QScreen* shown = screen()) {
        move(shown->availableGeometry().center() - rect().center());
    }
    // The logic closes the dialog through reject, which passes the close on to QDialog only once
    // Unloaded reports true.
    logic.OnUnload = [this] { reject(); };
    // Every list's popup: the tools as the logic left them, at the cursor.
    logic.OnPopupMenu = [this](const std::string& band) {
        // Rendering first lets the popup show the tools' visibility, ticks and captions as the
        // logic has just set them.
        Render();
        actBar->PopupMenu(band);
    };
    BuildCommandBar();
    ConnectInput();
    ConnectMemberLists();
    // The relationship lists' input also runs through Handle, so it gets the same error reporting
    // and the same render afterwards.
    ConnectRelationshipLists(
        *this, logic,
        [this](const std::string& routine, const std::function<void()>& input) { Handle(routine, input); });
    PublishDesignNames(this);
}

// The focus leaves the dialog while its base class hides it: by then this
// part of it is gone.
AddEditClassDialog::~AddEditClassDialog() {
    disconnect(focusChanged_);
    logic_->OnUnload = nullptr;
    logic_->OnPopupMenu = nullptr;
}

void AddEditClassDialog::BuildGeneralTab(QWidget* page) {
    const ClassEditorControls& c = logic_->Controls;
    fraTable = MakeFrame(page, c.fraTable, false);
    // Positions are relative to the parent: txtParentClassName at 150,300 sits inside fraTable,
    // which itself sits at 120,90 on the page.
    PlaceInTwips(fraTable, 120, 90, 8340, 1140);
    txtParentClassName = MakeNameBox(fraTable, c.txtParentClassName, true);
    PlaceInTwips(txtParentClassName, 150, 300, 8040, BoxHeight);
    txtTableName = MakeNameBox(fraTable, c.txtTableName, true);
    PlaceInTwips(txtTableName, 150, 690, 8040, BoxHeight);

    fraClass = MakeFrame(page, c.fraClass, false);
    PlaceInTwips(fraClass, 120, 1320, 8340, 4080);
    txtClassName = MakeNameBox(fraClass, c.txtClassName, false);
    PlaceInTwips(txtClassName, 150, 300, 5100, BoxHeight);
    lblReadOnly = MakeLabel(fraClass, c.lblReadOnly);
    PlaceInTwips(lblReadOnly, 5400, 345, 2800, 255);

    fraCollections = MakeFrame(fraClass, c.fraCollections, false);
    PlaceInTwips(fraCollections, 150, 780, 8040, 3150);
    chkGenerateCollection = MakeCheckBox(fraCollections, c.chkGenerateCollection);
    PlaceInTwips(chkGenerateCollection, 150, 300, 5000, 285);
    txtCollectionName = MakeNameBox(fraCollections, c.txtCollectionName, false);
    PlaceInTwips(txtCollectionName, 150, 720, 5100, BoxHeight);
    chkNewKey = MakeCheckBox(fraCollections, c.chkNewKey);
    PlaceInTwips(chkNewKey, 150, 1260, 5000, 285);
    chkIncludeAddExisting = MakeCheckBox(fraCollections, c.chkIncludeAddExisting);
    PlaceInTwips(chkIncludeAddExisting, 150, 1650, 5000, 285);
    lblHelp = MakeLabel(fraCollections, c.lblHelp);
    // A translucent background lets the frame show through the help text.
    lblHelp->setAttribute(Qt::WA_TranslucentBackground);
    PlaceInTwips(lblHelp, 5460, 1140, 2415, 1290);
    lblHelp->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void AddEditClassDialog::BuildRelationshipTab(QWidget* page) {
    const ClassEditorControls& c = logic_->Controls;
    fraRelationship = MakeFrame(page, c.fraRelationship, true);
    PlaceInTwips(fraRelationship, 60, 60, 8520, 5400);
    lblParent = MakeLabel(fraRelationship, c.lblParent);
    PlaceInTwips(lblParent, 120, 300, 3000, 255);
    lstParentFields = MakeList(fraRelationship, c.lstParentFields);
    PlaceInTwips(lstParentFields, 120, 570, 3000, 2160);
    lblCurrentTable = MakeLabel(fraRelationship, c.lblCurrentTable);
    PlaceInTwips(lblCurrentTable, 3240, 300, 3000, 255);
    lstFields = MakeList(fraRelationship, c.lstFields);
    PlaceInTwips(lstFields, 3240, 570, 3000, 2160);
    lblRelationshipHelp = MakeLabel(fraRelationship, c.lblRelationshipHelp);
    PlaceInTwips(lblRelationshipHelp, 6360, 570, 2040, 1740);
    cmdAddRelationship = controls_.Add(
        "cmdAddRelationship", new QPushButton(ToQString(c.cmdAddRelationship.Caption), fraRelationship));
    cmdAddRelationship->setAutoDefault(false);
    PlaceInTwips(cmdAddRelationship, 6360, 2400, 1800, ButtonHeight);
    lblRelationships = MakeLabel(fraRelationship, c.lblRelationships);
    PlaceInTwips(lblRelationships, 120, 2880, 8280, 255);
    lstJoins = MakeList(fraRelationship, c.lstJoins);
    PlaceInTwips(lstJoins, 120, 3150, 8280, 2160);
    // The buddies let an access key in a label's caption move the focus to its list.
    lblParent->setBuddy(lstParentFields);
    lblCurrentTable->setBuddy(lstFields);
    lblRelationships->setBuddy(lstJoins);
}

void AddEditClassDialog::BuildPropertiesTab(QWidget* page) {
    const ClassEditorControls& c = logic_->Controls;
    fraProperties = MakeFrame(page, c.fraProperties, true);
    // The frame covers the page down to 540 + 4860 + 60 = 5460 twips and is 8685 - 60 = 8625 wide.
    // The two lists are only created here, because RenderLists places them from their state's Left
    // and Width on every render.
    PlaceInTwips(fraProperties, 0, 0, TabWidth - 60, ListTop + ListHeight + 60);
    lblProperties = MakeLabel(fraProperties, c.lblProperties);
    lstProperties = MakeList(fraProperties, c.lstProperties);
    lblPlusProperties = MakeLabel(fraProperties, c.lblPlusProperties);
    lstPlusProperties = MakeList(fraProperties, c.lstPlusProperties);
    lblProperties->setBuddy(lstProperties);
    lblPlusProperties->setBuddy(lstPlusProperties);
}

void AddEditClassDialog::BuildMemberTab(QWidget* page, QLabel*& label, QTreeWidget*& list,
                                        const ControlState& labelState, const ListState& listState) {
    label = MakeLabel(page, labelState);
    PlaceInTwips(label, listState.Left, 90, listState.Width, 600);
    list = MakeList(page, listState);
    // The list's height is 540 + 4860 - 780 = 4620 twips, so its bottom edge is at 5400, level
    // with the bottom of the property lists.
    PlaceInTwips(list, listState.Left, 780, listState.Width, ListTop + ListHeight - 780);
}

quillet::Quillet* AddEditClassDialog::MakeNameBox(QWidget* parent, const ControlState& state, bool readOnly) {
    // The bag carries the box's starting properties into CreateControl.
    MemoryPropertyBag bag;
    bag.SetValue("CaptionText", ToQString(state.Caption));
    bag.SetValue("CaptionVisible", BagLongValue(quillet::capLeft));
    bag.SetValue("AutoTrim", false);
    if (readOnly) {
        bag.SetValue("ReadOnly", true);
        bag.SetValue("BackColor", BagColorValue(ReadOnlyGrey));
    } else {
        // Read-only boxes only show the table's and parent's names, so only the editable boxes get
        // a length limit.
        bag.SetValue("MaxLength", BagIntegerValue(NameLength));
    }
    // The cast relies on the class name "Quillex.Quillet" creating a quillet::Quillet.
    auto* box = controls_.Add(
        state.Name, static_cast<quillet::Quillet*>(quillet::CreateControl("Quillex.Quillet", parent, bag)));
    // The caption's access key takes the focus to the box.
    if (auto* caption = box->findChild<QLabel*>()) {
        caption->setBuddy(box);
    }
    return box;
}

QGroupBox* AddEditClassDialog::MakeFrame(QWidget* parent, const ControlState& state, bool borderless) {
    auto* frame = controls_.Add(state.Name, new QGroupBox(ToQString(state.Caption), parent));
    // A borderless frame is drawn flat.
    frame->setFlat(borderless);
    return frame;
}

QCheckBox* AddEditClassDialog::MakeCheckBox(QWidget* parent, const ControlState& state) {
    return controls_.Add(state.Name, new QCheckBox(ToQString(state.Caption), parent));
}

QLabel* AddEditClassDialog::MakeLabel(QWidget* parent, const ControlState& state) {
    auto* label = controls_.Add(state.Name, new QLabel(ToQString(state.Caption), parent));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QTreeWidget* AddEditClassDialog::MakeList(QWidget* parent, const ListState& state) {
    auto* list = controls_.Add(state.Name, new QTreeWidget(parent));
    // Rows are flat, without expand marks. With no edit triggers, the row text changes only
    // through the logic's state.
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionsMovable(false);
    return list;
}

// Only the popup bands: the bar's menu bar and toolbar stay hidden.
void AddEditClassDialog::BuildCommandBar() {
    actBar = new CommandBar(this);
    actBar->MenuBar()->hide();
    actBar->ToolBar()->hide();
    std::string band;
    for (const ToolState& state : logic_->Controls.Tools) {
        // A band is added each time a tool's band differs from the one before it, so Tools is
        // expected to list each band's tools together.
        if (state.Band != band) {
            band = state.Band;
            actBar->AddBand(band, CommandBar::BandKind::Popup);
        }
        QAction* tool = actBar->CreateTool(state.Name, ToQString(state.Caption));
        tool->setCheckable(state.Checkable);
        tool->setStatusTip(ToQString(state.Description));
        // Inserting at the band's current tool count appends the tool, which keeps the tools in
        // the order Tools gives them.
        actBar->InsertTool(state.Band, tool, static_cast<int>(actBar->Tools(state.Band).size()));
    }
    connect(actBar, &CommandBar::Click, this, [this](QAction* tool) {
        // While CommandsHeld reports true, a chosen tool is dropped and never reaches the logic.
        if (!CommandsHeld(this)) {
            Handle("actBar_Click", [&] { logic_->actBar_Click(CommandBar::Name(tool)); });
        }
    });
}

void AddEditClassDialog::ConnectInput() {
    ClassEditorControls& c = logic_->Controls;
    ConnectCommand(cmdOK, [this] { Handle("cmdOK_Click", [&] { logic_->cmdOK_Click(); }); });
    ConnectCommand(cmdCancel, [this] { reject(); });
    for (quillet::Quillet* box : {txtClassName, txtCollectionName}) {
        // The state is looked up by the widget's object name and kept for the handler.
        ControlState* state = c.FindControl(box->objectName().toStdString());
        connect(box, &quillet::Quillet::Change, this, [this, box, state] {
            // A locked box keeps its text, whatever changed the widget.
            Handle(state->Name + "_Change", [&] {
                if (!state->Locked) {
                    // The typed text is converted for the logic, and Lossy tells it whether the
                    // conversion lost any characters.
                    const Win1252Text typed = FromQString(box->Text());
                    logic_->TypeText(*state, typed.Text, typed.Lossy);
                }
            });
        });
    }
    for (QCheckBox* box : {chkGenerateCollection, chkNewKey, chkIncludeAddExisting}) {
        ControlState* state = c.FindControl(box->objectName().toStdString());
        connect(box, &QCheckBox::stateChanged, this, [this, state](int ticked) {
            Handle(state->Name + "_Click", [&] {
                if (state->Enabled) {
                    // Any state other than Unchecked, including a partial tick, counts as 1. A
                    // change on a box whose state is disabled is not passed on.
                    logic_->SetValue(*state, ticked == Qt::Unchecked ? 0 : 1);
                }
            });
        });
    }
    connect(tabMain, &QTabWidget::currentChanged, this,
            [this](int tab) { Handle("tabMain_Click", [&] { logic_->SetTab(tab); }); });
    // The filter runs eventFilter for Ctrl+Tab before the tab widget handles the key itself.
    tabMain->installEventFilter(this);
    for (QTreeWidget* list :
         {lstProperties, lstPlusProperties, lstParentFields, lstFields, lstJoins, lstMethods, lstEvents}) {
        ListState* state = c.FindList(list->objectName().toStdString());
        // Copies the person's selection and ticks into the logic's list state. Storing that state
        // as shown makes the next RenderLists skip the list, unless the logic changes it
        // meanwhile.
        const auto read = [this, list, state] {
            ClassEditorLists::ReadRows(list, *state);
            shownLists_[state->Name] = *state;
        };
        connect(list, &QTreeWidget::itemSelectionChanged, this, read);
        connect(list, &QTreeWidget::itemChanged, this, read);
    }
    // The connection is to the application, not to this dialog, so it is kept in order to be cut
    // in the destructor.
    focusChanged_ = connect(qApp, &QApplication::focusChanged, this,
                            [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

// No error reaches the event loop: what a handler lets through is reported
// and the dialog stays usable.
void AddEditClassDialog::Handle(const std::string& routine, const std::function<void()>& input) {
    try {
        input();
    } catch (...) {
        // Render still runs after an error, so the window shows whatever state the handler left
        // behind.
        logic_->ReportError(routine);
    }
    Render();
}

// The handler of the control that now has the focus, or of the control whose
// part has it.
void AddEditClassDialog::FocusChanged(QWidget* now) {
    // Widgets that controls_ cannot name (an empty name) raise no GotFocus.
    if (const std::string name = controls_.NameOf(now, this); !name.empty()) {
        Handle(name + "_GotFocus", [&] { logic_->GotFocus(name); });
    }
}

// Esc, the close button and Alt+F4 all come here: Cancel decides, and may
// keep the dialog open. The logic closes the dialog through this too.
void AddEditClassDialog::reject() {
    if (logic_->Unloaded()) {
        // Only a close that the logic has already made reaches QDialog and ends the dialog.
        QDialog::reject();
        return;
    }
    Handle("cmdCancel_Click", [&] { logic_->cmdCancel_Click(); });
}

bool AddEditClassDialog::Load() {
    const bool loaded = logic_->Form_Load();
    // When the load fails, the dialog is not rendered, because it is not going to be shown.
    if (loaded) {
        Render();
    }
    return loaded;
}

void AddEditClassDialog::Render() {
    // A render that starts inside another render only marks that a second pass is needed. For
    // example, setFocus in RenderFocus raises FocusChanged, whose Handle calls Render again; the
    // outer render then runs RenderOnce once more after its first pass.
    if (rendering_) {
        renderAgain_ = true;
        return;
    }
    rendering_ = true;
    RenderOnce();
    if (std::exchange(renderAgain_, false)) {
        RenderOnce();
        // The flag is cleared after the second pass as well, so input raised during that pass
        // causes no third pass.
        renderAgain_ = false;
    }
    rendering_ = false;
}

void AddEditClassDialog::RenderOnce() {
    setWindowTitle(ToQString(logic_->Controls.Caption));
    RenderTabs();
    RenderControls();
    RenderLists();
    RenderTools();
    // Focus comes last, after visibility and enabled state are set, because a hidden or disabled
    // widget cannot take the focus.
    RenderFocus();
}

// The page shown comes first: a tab hidden while it is current would make
// the tab bar choose another page by itself. A render that runs while the
// tab widget is still turning its page (the focus moves meanwhile) leaves
// the tab bar and the page apart: the page follows the tab too.
void AddEditClassDialog::RenderTabs() {
    const ClassEditorControls& c = logic_->Controls;
    ShowTabs(tabMain, c.Tabs, c.Tab, TabRenderOrder::CurrentFirst);
}

bool AddEditClassDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tabMain && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool control = (key->modifiers() & Qt::ControlModifier) != 0;
        if (control && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            // Ctrl+Shift+Tab can arrive as Backtab or as Tab with Shift, so either one means
            // moving backwards.
            const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier) != 0;
            const int tab = logic_->NextVisibleTab(logic_->Controls.Tab, back ? -1 : 1);
            Handle("tabMain_Click", [&] { logic_->SetTab(tab); });
            // Consuming the key keeps the tab widget from switching pages by itself, which it
            // would do over hidden tabs.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void AddEditClassDialog::RenderControls() {
    for (const ControlState* state : logic_->Controls.Controls()) {
        // Signals stay blocked, so text and ticks set from the state do not come back as input.
        controls_.Show(*state, RenderSignals::Blocked);
    }
}

void AddEditClassDialog::RenderLists() {
    for (ListState* state : logic_->Controls.Lists()) {
        // Enabled and visible are applied on every render, even when the rows are skipped.
        auto* list = static_cast<QTreeWidget*>(controls_.Find(state->Name));
        const QSignalBlocker blocker(list);
        list->setEnabled(state->Enabled);
        list->setVisible(state->Visible);
        if (state->Name == "lstProperties" || state->Name == "lstPlusProperties") {
            // The two property lists share one page, and the logic's state decides their left
            // edges and widths.
            PlaceInTwips(list, state->Left, ListTop, state->Width, ListHeight);
        }
        const auto shown = shownLists_.find(state->Name);
        if (shown != shownLists_.end() && shown->second == *state) {
            continue;
        }
        // A list shown for the first time, or one whose rows cannot be updated in place, gets its
        // layout and all its rows rebuilt.
        if (shown == shownLists_.end() || !ClassEditorLists::UpdateRows(list, shown->second, *state)) {
            ClassEditorLists::ShowLayout(list, *state);
            ClassEditorLists::ShowRows(list, *state);
        }
        shownLists_[state->Name] = *state;
    }
}

void AddEditClassDialog::RenderTools() {
    for (const ToolState& state : logic_->Controls.Tools) {
        actBar->SetVisible(state.Band, state.Name, state.Visible);
        if (state.Checkable) {
            // Only checkable tools take a tick from the state.
            actBar->SetChecked(state.Band, state.Name, state.Checked);
        }
        actBar->SetCaption(state.Band, state.Name, ToQString(state.Caption));
    }
}

void AddEditClassDialog::RenderFocus() {
    const ClassEditorControls& c = logic_->Controls;
    // FocusMoves counts the logic's focus requests, so the focus moves only when the count has
    // changed since the last render. Other renders leave the person's focus where it is.
    if (c.FocusMoves == focusMoves_) {
        return;
    }
    focusMoves_ = c.FocusMoves;
    if (QWidget* target = controls_.Find(c.Focus)) {
        target->setFocus();
    }
}
