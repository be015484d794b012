/*
 * Tests the small helpers between the model and Qt widgets: twip to pixel scaling, OLE colours,
 * design fonts, published design names, Windows-1252 text conversion, key codes, tab bar
 * accessibility and held commands. AnnouncedTabs reads what the accessibility layer reports for
 * each tab so that whole tab bars can be compared with EXPECT_EQ.
 */
#include "ControlKeys.h"
#include "DesignFont.h"
#include "DesignNames.h"
#include "HeldCommands.h"
#include "OleColor.h"
#include "QtText.h"
#include "Twips.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(Twips, FifteenTwipsMakeAPixelRoundedToTheNearest) {
    // Each case divides by 15 and rounds to nearest: 22 gives 1.47 and so 1, 23 gives 1.53 and so
    // 2, 1440 gives 96, and 7.5 gives exactly 0.5, which becomes 1.
    const std::pair<double, int> cases[] = {{0, 0},     {15, 1},   {22, 1}, {23, 2},
                                            {1440, 96}, {-15, -1}, {7.5, 1}};
    for (const auto& [twips, pixels] : cases) {
        EXPECT_EQ(TwipsToPixels(twips), pixels) << twips;
    }
    EXPECT_EQ(PixelsToTwips(96), 1440);
}

TEST(OleColor, PlainValuesAreBlueGreenRed) {
    EXPECT_EQ(FromOleColor(0x000000FF), QColor(255, 0, 0));
    EXPECT_EQ(FromOleColor(0x00FF0000), QColor(0, 0, 255));
    // The low byte is red and the third byte blue, so 0x00123456 is red 0x56, green 0x34 and blue
    // 0x12.
    EXPECT_EQ(FromOleColor(0x00123456), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(ToOleColor(QColor(0x56, 0x34, 0x12)), 0x00123456u);
}

TEST(OleColor, SystemColoursFollowThePalette) {
    const QPalette palette = QApplication::palette();
    EXPECT_EQ(FromOleColor(0x8000000F), palette.color(QPalette::Active, QPalette::Button)); // button face
    EXPECT_EQ(FromOleColor(0x80000005), palette.color(QPalette::Active, QPalette::Base)); // window background
    EXPECT_EQ(FromOleColor(0x80000008), palette.color(QPalette::Active, QPalette::Text)); // window text
    // A system index with no matching role falls back to the window text colour.
    EXPECT_EQ(FromOleColor(0x80000063), palette.color(QPalette::Active, QPalette::WindowText)); // unknown
}

TEST(DesignFont, AMissingFaceFallsBackAndKeepsSizeAndWeight) {
    // Only the face changes when it is missing; the fractional point size and bold weight stay.
    const QFont font = DesignFont("No Such Face Anywhere", 8.25, true);
    EXPECT_NE(font.family(), "No Such Face Anywhere");
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 8.25);
    EXPECT_TRUE(font.bold());
}

TEST(DesignNames, NamedControlsPublishTheirNamesAsDescriptions) {
    QWidget window;
    window.setObjectName("frmTest");
    auto* named = new QLineEdit(&window);
    named->setObjectName("txtUID_1");
    auto* described = new QLineEdit(&window);
    described->setObjectName("txtPWD_0");
    described->setAccessibleDescription("Password");
    auto* unnamed = new QLineEdit(&window);
    // Every named widget gets its object name as accessible description unless it already has one;
    // unnamed widgets stay empty.
    PublishDesignNames(&window);
    EXPECT_EQ(window.accessibleDescription(), "frmTest");
    EXPECT_EQ(named->accessibleDescription(), "txtUID_1");
    EXPECT_EQ(described->accessibleDescription(), "Password");
    EXPECT_TRUE(unnamed->accessibleDescription().isEmpty());
}

TEST(QtText, ModelTextCrossesIntoWidgetsAndBack) {
    // Bytes 0xE4 and 0x80 are the Windows-1252 codes that become ä and €.
    const std::string model = "Auftr\xE4ge \x80";
    const QString shown = ToQString(model);
    EXPECT_EQ(shown, QString::fromUtf8("Aufträge €"));
    const Win1252Text back = FromQString(shown);
    EXPECT_EQ(back.Text, model);
    EXPECT_FALSE(back.Lossy);
    // A character with no Windows-1252 byte marks the result Lossy.
    EXPECT_TRUE(FromQString(QString::fromUtf8("中")).Lossy);
}

TEST(ControlKeys, NumericPadKeysHaveCodesOfTheirOwn) {
    // The keypad modifier changes the code of digits and navigation keys, keypad Delete and keypad
    // Period share 110, keypad Enter keeps 13, and Shift leaves the letter code 65 alone.
    const std::tuple<Qt::Key, Qt::KeyboardModifiers, short> cases[] = {
        {Qt::Key_5, Qt::NoModifier, 53},           {Qt::Key_5, Qt::KeypadModifier, 101},
        {Qt::Key_0, Qt::KeypadModifier, 96},       {Qt::Key_Home, Qt::NoModifier, 36},
        {Qt::Key_Home, Qt::KeypadModifier, 103},   {Qt::Key_Left, Qt::KeypadModifier, 100},
        {Qt::Key_Delete, Qt::NoModifier, 46},      {Qt::Key_Delete, Qt::KeypadModifier, 110},
        {Qt::Key_Period, Qt::KeypadModifier, 110}, {Qt::Key_Minus, Qt::KeypadModifier, 109},
        {Qt::Key_A, Qt::ShiftModifier, 65},        {Qt::Key_Enter, Qt::KeypadModifier, 13},
    };
    for (const auto& [key, modifiers, code] : cases) {
        const QKeyEvent event(QEvent::KeyPress, key, modifiers);
        EXPECT_EQ(KeyCodeOf(event), code) << key << " " << modifiers.toInt();
    }
}

// What assistive tools learn of each tab: its name, whether it shows, its
// place and whether it is the chosen one.
struct AnnouncedTab {
    QString Name;
    bool Invisible;
    // True when the tab's accessible rectangle is not empty.
    bool Placed;
    bool Selected;
    // Defaulted equality lets EXPECT_EQ compare whole tab lists.
    bool operator==(const AnnouncedTab&) const = default;
};

// googletest calls PrintTo to show an AnnouncedTab when a comparison fails.
void PrintTo(const AnnouncedTab& tab, std::ostream* out) {
    *out << tab.Name.toStdString() << (tab.Invisible ? " invisible" : " showing")
         << (tab.Placed ? " placed" : " nowhere") << (tab.Selected ? " selected" : "");
}

std::vector<AnnouncedTab> AnnouncedTabs(QTabWidget& tabs) {
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(tabs.tabBar());
    std::vector<AnnouncedTab> announced;
    for (int i = 0; i < bar->childCount(); ++i) {
        QAccessibleInterface* tab = bar->child(i);
        // Only page tabs are kept; other children of the bar are skipped.
        if (tab->role() == QAccessible::PageTab) {
            // Each child must report back its own index.
            EXPECT_EQ(bar->indexOfChild(tab), i);
            announced.push_back({tab->text(QAccessible::Name), tab->state().invisible != 0,
                                 !tab->rect().isEmpty(), tab->state().selected != 0});
        }
    }
    return announced;
}

// A hidden tab is gone for assistive tools as it is from the screen: it
// does not show, has no place and cannot be pressed; shown again, it is back.
TEST(TabBarAccessibility, AHiddenTabIsInvisibleAndCannotBePressed) {
    QWidget window;
    auto* tabs = new QTabWidget(&window);
    for (const char* caption : {"&General", "&Parent/Child Relationships", "&Methods"}) {
        tabs->addTab(new QWidget, caption);
    }
    PublishDesignNames(&window);
    tabs->setTabVisible(1, false);
    window.show();
    QApplication::processEvents();
    // Names drop the & mnemonic marker, and the first tab is selected since it is current.
    EXPECT_EQ(AnnouncedTabs(*tabs),
              (std::vector<AnnouncedTab>{{"General", false, true, true},
                                         {"Parent/Child Relationships", true, false, false},
                                         {"Methods", false, true, false}}));
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(tabs->tabBar());
    // The hidden tab still reports its mnemonic as Alt+P.
    EXPECT_EQ(bar->child(1)->text(QAccessible::Accelerator), "Alt+P");
    // Pressing the hidden tab leaves the current tab at 0; pressing the third moves to it.
    bar->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(tabs->currentIndex(), 0);
    bar->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(tabs->currentIndex(), 2);
    tabs->setTabVisible(1, true);
    QApplication::processEvents();
    EXPECT_EQ(AnnouncedTabs(*tabs),
              (std::vector<AnnouncedTab>{{"General", false, true, false},
                                         {"Parent/Child Relationships", false, true, false},
                                         {"Methods", false, true, true}}));
}

// Pressed directly, as an accessibility client presses it, a dialog's
// button runs nothing while a dialog it opened is open; the opened dialog's
// buttons run, and once it is closed the owner's run again.
TEST(HeldCommands, ADialogsButtonsRunNothingWhileADialogItOpenedIsOpen) {
    // click() emits clicked without going through Qt's modal input blocking, so only the command
    // hold can stop the owner's handler while opened shows.
    QDialog owner;
    auto* ownerButton = new QPushButton("&Cancel", &owner);
    int ownerRuns = 0;
    ConnectCommand(ownerButton, [&ownerRuns] { ++ownerRuns; });
    QDialog opened(&owner);
    auto* openedButton = new QPushButton("&Ok", &opened);
    int openedRuns = 0;
    ConnectCommand(openedButton, [&] {
        ++openedRuns;
        // accept() hides opened, which ends the hold on the owner.
        opened.accept();
    });
    owner.setModal(true);
    owner.show();
    ownerButton->click();
    EXPECT_EQ(ownerRuns, 1);

    opened.setModal(true);
    opened.show();
    // The owner is held while a modal dialog it owns is visible.
    EXPECT_TRUE(CommandsHeld(&owner));
    ownerButton->click();
    EXPECT_EQ(ownerRuns, 1);
    openedButton->click();
    EXPECT_EQ(openedRuns, 1);
    EXPECT_FALSE(opened.isVisible());

    ownerButton->click();
    EXPECT_EQ(ownerRuns, 2);
}

} // namespace
