/*
 * Tests ShowControl, which applies a ControlState to a Qt widget according to its kind, and
 * FormControls, which registers widgets by name, finds them and shows states on them.
 * RenderSignals::Blocked keeps a push from raising change signals. MissingControls lists the state
 * names that no widget of a form carries, and ShowTabs applies tab states to a QTabWidget in
 * either of two orders.
 */
#include "ControlRenderer.h"
#include "OleColor.h"
#include "Twips.h"
#include "quillet/Quillet.h"
#include "quillet/QuillexClasses.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Builds the control through the factory by its registered name; the cast gives nullptr if what
// comes back is not a Quillet.
quillet::Quillet* NewQuillet(QWidget* parent) {
    return qobject_cast<quillet::Quillet*>(quillet::CreateControl("Quillex.Quillet", parent));
}

// Values 2, 1 and 0 map to partly checked, checked and unchecked, with tristate only for 2, and
// the later step from 0 back to 1 leaves tristate off; even with Raised no toggled signal is seen.
TEST(ControlRenderer, ACheckBoxIsGreyOnlyWhileTheStateSaysSoAndNeverAnnouncesTheChange) {
    QWidget form;
    auto* box = new QCheckBox(&form);
    int toggles = 0;
    QObject::connect(box, &QCheckBox::toggled, [&toggles] { ++toggles; });
    const std::pair<int, Qt::CheckState> cases[] = {
        {2, Qt::PartiallyChecked}, {1, Qt::Checked}, {0, Qt::Unchecked}, {1, Qt::Checked}};
    for (const auto& [value, shown] : cases) {
        ShowControl(box, {.Caption = "&Tick", .Value = value}, RenderSignals::Raised);
        EXPECT_EQ(box->checkState(), shown) << value;
        EXPECT_EQ(box->isTristate(), value == 2) << value;
        EXPECT_EQ(box->text(), "&Tick");
    }
    EXPECT_EQ(toggles, 0);
}

// Choosing second clears first because radio buttons under one parent are auto-exclusive; clearing
// second with 0 must still leave it auto-exclusive.
TEST(ControlRenderer, AnOptionButtonIsChosenAndClearedAndStaysAnOption) {
    QWidget form;
    auto* first = new QRadioButton(&form);
    auto* second = new QRadioButton(&form);
    ShowControl(first, {.Value = 1}, RenderSignals::Raised);
    EXPECT_TRUE(first->isChecked());
    ShowControl(second, {.Value = 1}, RenderSignals::Raised);
    EXPECT_TRUE(second->isChecked());
    EXPECT_FALSE(first->isChecked());
    ShowControl(second, {.Value = 0}, RenderSignals::Raised);
    EXPECT_FALSE(second->isChecked());
    EXPECT_TRUE(second->autoExclusive());
}

TEST(ControlRenderer, CaptionsAndTextsGoWhereEachKindShowsThem) {
    QWidget form;
    auto* label = new QLabel(&form);
    auto* picture = new QLabel(&form);
    picture->setPixmap(QPixmap(16, 16));
    auto* frame = new QGroupBox(&form);
    auto* line = new QLineEdit(&form);
    // A CR LF pair in the caption is shown as one line break.
    ShowControl(label, {.Caption = "First line\r\nSecond line"}, RenderSignals::Raised);
    // A label that holds a pixmap gets no caption text, so the picture stays.
    ShowControl(picture, {.Caption = "not a text"}, RenderSignals::Raised);
    ShowControl(frame, {.Caption = "Options:", .Enabled = false}, RenderSignals::Raised);
    // The trailing byte 0xE9 arrives as U+00E9; the cursor stays at 0 so the start of the 201
    // characters is what shows, and Locked makes the line read-only.
    ShowControl(line, {.Text = std::string(200, 'x') + "\xE9", .Locked = true}, RenderSignals::Raised);
    EXPECT_EQ(label->text(), "First line\nSecond line");
    EXPECT_TRUE(picture->text().isEmpty());
    EXPECT_EQ(frame->title(), "Options:");
    EXPECT_FALSE(frame->isEnabled());
    EXPECT_EQ(line->text(), QString(200, 'x') + QChar(0xE9));
    EXPECT_EQ(line->cursorPosition(), 0);
    EXPECT_TRUE(line->isReadOnly());
}

TEST(ControlRenderer, AQuilletBoxTakesItsStateAndRaisesItsChangeOnlyWhenAskedTo) {
    QWidget form;
    quillet::Quillet* box = NewQuillet(&form);
    int changes = 0;
    QObject::connect(box, &quillet::Quillet::Change, [&changes] { ++changes; });
    const ControlState state{.Caption = "Class &Name:", .Text = "Orders", .Enabled = false, .Locked = true};
    // Blocked applies caption, text, read-only and disabled state without any Change reaching the
    // handler.
    ShowControl(box, state, RenderSignals::Blocked);
    EXPECT_EQ(box->Text(), "Orders");
    EXPECT_EQ(box->CaptionText(), "Class &Name:");
    EXPECT_TRUE(box->ReadOnly());
    EXPECT_FALSE(box->isEnabled());
    EXPECT_EQ(changes, 0);
    // This state leaves Caption empty and Locked at its default, so the caption is kept but
    // read-only is cleared; Raised lets the text change reach the handler.
    ShowControl(box, {.Text = "Customers"}, RenderSignals::Raised);
    EXPECT_EQ(box->Text(), "Customers");
    EXPECT_EQ(box->CaptionText(), "Class &Name:"); // an empty caption leaves the box's own
    EXPECT_FALSE(box->ReadOnly());
    EXPECT_GT(changes, 0);
}

TEST(ControlRenderer, AHiddenPlacedColouredControlIsShownSo) {
    QWidget form;
    auto* label = new QLabel(&form);
    // 150, 300, 1500 and 450 twips divided by 15 give the 10, 20, 100 and 30 pixels of the
    // geometry; 0x000000FF puts red in the low byte.
    ShowControl(label, {.Visible = false, .Place = TwipsRect{150, 300, 1500, 450}, .ForeColor = 0x000000FF},
                RenderSignals::Raised);
    EXPECT_TRUE(label->isHidden());
    EXPECT_EQ(label->geometry(), QRect(10, 20, 100, 30));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), FromOleColor(0x000000FF));
    ShowControl(label, {.Visible = true}, RenderSignals::Raised);
    EXPECT_FALSE(label->isHidden());
}

// Add names the widget and returns it with its own type; Find needs the whole name, and NameOf
// climbs from an inner part to the registered control, giving an empty name for unregistered
// widgets and for the stopping widget itself.
TEST(FormControls, AControlIsFoundByItsNameAndByAnyOfItsParts) {
    QWidget form;
    FormControls controls;
    quillet::Quillet* box = controls.Add("txtClassName", NewQuillet(&form));
    auto* stranger = new QLineEdit(&form);
    EXPECT_EQ(box->objectName(), "txtClassName");
    EXPECT_EQ(controls.Find("txtClassName"), box);
    EXPECT_EQ(controls.Find("txtClassNam"), nullptr);
    auto* part = box->findChild<QLineEdit*>();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(controls.NameOf(part, &form), "txtClassName");
    EXPECT_EQ(controls.NameOf(stranger, &form), "");
    EXPECT_EQ(controls.NameOf(&form, &form), "");
}

TEST(FormControls, ShowingAStateWithoutAWidgetLeavesTheFormAlone) {
    QWidget form;
    FormControls controls;
    auto* box = controls.Add("chkNewKey", new QCheckBox(&form));
    // A state whose name matches no registered widget is skipped without touching the form.
    controls.Show({.Name = "chkNewKy", .Value = 1}, RenderSignals::Blocked);
    controls.Show({.Name = "chkNewKey", .Caption = "Key", .Value = 1}, RenderSignals::Blocked);
    EXPECT_TRUE(box->isChecked());
}

TEST(MissingControls, NamesTheStatesThatNoWidgetOfTheFormCarries) {
    QWidget form;
    form.setObjectName("frmTest");
    auto* frame = new QGroupBox(&form);
    frame->setObjectName("fraOptions");
    (new QCheckBox(frame))->setObjectName("chkOptional");
    (new QLineEdit(&form))->setObjectName("txtName");
    EXPECT_EQ(MissingControls(form, {"frmTest", "fraOptions", "chkOptional", "txtName"}),
              std::vector<std::string>{});
    // Missing names come back in the order asked, and near misses count as missing.
    EXPECT_EQ(MissingControls(form, {"txtName", "chkOptinal", "fraOption", "cmdOK"}),
              (std::vector<std::string>{"chkOptinal", "fraOption", "cmdOK"}));
}

TEST(MissingControls, TakesTheLogicsStatesAsTheyAre) {
    QWidget form;
    (new QCheckBox(&form))->setObjectName("chkOptional");
    const ControlState optional = NamedControl("chkOptional", "O&ptional");
    const ControlState ok = NamedControl("cmdOK", "&Ok");
    const std::vector<const ControlState*> states{&optional, &ok};
    // The overload over state pointers reads each state's Name, so only cmdOK is reported.
    EXPECT_EQ(MissingControls(form, states), std::vector<std::string>{"cmdOK"});
}

// Either order ends on the logic's tab, page and captions, even when the
// tab shown before is the one hidden, and tells no handler.
TEST(ShowTabs, EitherOrderShowsTheLogicsTabsQuietly) {
    // Both orders start with page 1 current and then hide it, so neither may pass through a
    // current change that a handler would see.
    for (const TabRenderOrder order : {TabRenderOrder::CurrentFirst, TabRenderOrder::VisibilityFirst}) {
        QTabWidget tabs;
        for (int page = 0; page < 3; ++page) {
            tabs.addTab(new QWidget, "tab");
        }
        tabs.show();
        tabs.setCurrentIndex(1);
        int changes = 0;
        QObject::connect(&tabs, &QTabWidget::currentChanged, [&changes] { ++changes; });
        const std::vector<TabState> states{{"&General"}, {"&Lookup", false}, {"F&ormatting"}};
        ShowTabs(&tabs, states, 2, order);
        EXPECT_EQ(tabs.currentIndex(), 2);
        // The stacked page is checked beside the tab index so the visible page matches the chosen
        // tab.
        EXPECT_EQ(tabs.findChild<QStackedWidget*>()->currentIndex(), 2);
        EXPECT_EQ(tabs.tabText(0), "&General");
        EXPECT_EQ(tabs.tabText(2), "F&ormatting");
        EXPECT_TRUE(tabs.isTabVisible(0));
        EXPECT_FALSE(tabs.isTabVisible(1));
        EXPECT_EQ(changes, 0);
    }
}

} // namespace
