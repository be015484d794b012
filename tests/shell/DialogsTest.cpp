/*
 * Tests three dialogs of the program: the zoom window, whose position, size and maximised state go
 * through a settings store kept in a temporary config folder; the bug report form, whose Generate
 * button builds a report shown in a modal report dialog; and the about box. OnNextModal acts on
 * each modal window the code opens, so the tests run without anyone answering it. Message boxes go
 * to a RecordingUserInterface rather than to the screen, and the tests read them back from its
 * Boxes list.
 */
#include "Fixtures.h"
#include "NextModal.h"
#include "ProgramContext.h"
#include "QtSettingsStore.h"
#include "RecordingUserInterface.h"
#include "ScopedVariable.h"
#include "TempFolder.h"
#include "Twips.h"
#include "frmAbout.h"
#include "frmBug.h"
#include "frmZoom.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Members are built in declaration order (folder, then configHome), and the store is made in the
// constructor body, so it is looked up only after XDG_CONFIG_HOME points into the temporary
// folder.
struct SettingsFixture : ::testing::Test {
    SettingsFixture() { settings = std::make_unique<QtSettingsStore>(QtSettingsStore::UserConfigFolder()); }
    std::string Setting(const std::string& name) {
        // "(missing)" tells an absent key apart from one stored as an empty string.
        return settings->Value("ZoomWindow", name).value_or("(missing)");
    }
    TempFolder folder;
    ScopedVariable configHome{"XDG_CONFIG_HOME", (folder.Path() / "config").c_str()};
    std::unique_ptr<QtSettingsStore> settings;
};

using ZoomWindowTest = SettingsFixture;

TEST_F(ZoomWindowTest, FirstUseOpensAtThreeTenthsOfTheScreen) {
    frmZoom zoom(*settings);
    const QRect screen = QApplication::primaryScreen()->geometry();
    EXPECT_FALSE(zoom.isMaximized());
    // Both position and size are 30% of the screen, taken through twips so the expected rounding
    // matches the form's own.
    EXPECT_EQ(zoom.pos(), QPoint(TwipsToPixels(PixelsToTwips(screen.width()) * 0.3),
                                 TwipsToPixels(PixelsToTwips(screen.height()) * 0.3)));
    EXPECT_EQ(zoom.size(), QSize(TwipsToPixels(PixelsToTwips(screen.width()) * 0.3),
                                 TwipsToPixels(PixelsToTwips(screen.height()) * 0.3)));
    EXPECT_TRUE(zoom.txtZoom->font().bold());
    EXPECT_EQ(zoom.txtZoom->font().pointSizeF(), 9.75);
    EXPECT_FALSE(zoom.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(zoom.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(ZoomWindowTest, ClosedWhereItStoodItOpensThereAgain) {
    settings->SetValue("ZoomWindow", "Top", "1500");
    settings->SetValue("ZoomWindow", "Left", "3000");
    settings->SetValue("ZoomWindow", "Height", "4500");
    settings->SetValue("ZoomWindow", "Width", "6000");
    {
        frmZoom zoom(*settings);
        // Stored twips 6000 by 4500 come out as 400 by 300 pixels, that is 15 twips per pixel
        // here.
        EXPECT_EQ(zoom.geometry().size(), QSize(400, 300));
        // The handler is set before Zoom opens its modal window. The block then ends the form's
        // life before the stored values are read.
        OnNextModal([](QWidget*) {});
        zoom.Zoom("x\r\n");
    }
    // WindowState "0" is the normal state; the next test shows "2" for maximised.
    EXPECT_EQ(Setting("WindowState"), "0");
    EXPECT_EQ(Setting("Top"), "1500");
    EXPECT_EQ(Setting("Left"), "3000");
    EXPECT_EQ(Setting("Height"), "4500");
    EXPECT_EQ(Setting("Width"), "6000");
}

TEST_F(ZoomWindowTest, ClosedMaximisedItOpensMaximised) {
    {
        frmZoom zoom(*settings);
        // Maximises the modal window before it returns, so that state is what gets stored.
        OnNextModal([](QWidget* dialog) { dialog->setWindowState(Qt::WindowMaximized); });
        zoom.Zoom("x\r\n");
    }
    EXPECT_EQ(Setting("WindowState"), "2");
    // A size is still stored while maximised.
    EXPECT_NE(Setting("Width"), "(missing)");
    frmZoom again(*settings);
    EXPECT_TRUE(again.isMaximized());
}

TEST_F(ZoomWindowTest, ValuesThatAreNoNumberTakeTheirFallbacks) {
    // Values that are not numbers fall back: "max" leaves the window unmaximised and "wide" gives
    // 30% of the screen width, while the numeric Height of 4500 twips still gives 300 pixels.
    settings->SetValue("ZoomWindow", "WindowState", "max");
    settings->SetValue("ZoomWindow", "Width", "wide");
    settings->SetValue("ZoomWindow", "Height", "4500");
    frmZoom zoom(*settings);
    EXPECT_FALSE(zoom.isMaximized());
    const QRect screen = QApplication::primaryScreen()->geometry();
    EXPECT_EQ(zoom.size(), QSize(TwipsToPixels(PixelsToTwips(screen.width()) * 0.3), 300));
}

TEST_F(ZoomWindowTest, TheTextFillsTheFrameLessAMargin) {
    frmZoom zoom(*settings);
    zoom.resize(500, 400);
    zoom.show();
    QApplication::processEvents();
    // The text box is 25 twips narrower than its frame but just as tall.
    EXPECT_EQ(zoom.txtZoom->width(), zoom.fraMain->width() - TwipsToPixels(25));
    EXPECT_EQ(zoom.txtZoom->height(), zoom.fraMain->height());
    zoom.hide();
}

struct BugReportTest : ::testing::Test {
    // The title is set on the context before any test builds a form from it.
    BugReportTest() { context.ProductTitle = "Verimond+ Enterprise Edition +Forms"; }
    // The report generated from the form, and the report dialog looked at by `inspect`.
    QString Generate(frmBug& form, const std::function<void(frmBugReport&)>& inspect = {}) {
        QString report;
        OnNextModal([&](QWidget* dialog) {
            auto* reportDialog = static_cast<frmBugReport*>(dialog);
            report = reportDialog->ReportText();
            if (inspect) {
                inspect(*reportDialog);
            }
        });
        form.cmdGen_Click();
        return report;
    }
    RecordingUserInterface ui;
    ProgramContext context{ui};
};

TEST_F(BugReportTest, TheCategoriesInOrderNoneChosen) {
    frmBug form(context);
    EXPECT_EQ(form.windowTitle(), "Report a Bug");
    ASSERT_EQ(form.cmbCategory->count(), 26);
    // Index -1 means no category is chosen, so the placeholder shows.
    EXPECT_EQ(form.cmbCategory->currentIndex(), -1);
    EXPECT_EQ(form.cmbCategory->placeholderText(), "<Select Category>");
    EXPECT_EQ(form.cmbCategory->itemText(0), "Invalid code was generated");
    EXPECT_EQ(form.cmbCategory->itemData(21).toString(),
              "An error occurred de to a reserved word that was allowed to be used.");
    EXPECT_EQ(form.cmbCategory->itemText(25), "Other (Please describe)");
    form.cmbCategory->setCurrentIndex(1);
    EXPECT_EQ(form.lblCategoryDescription->text(), "Invalid Code was generated in Class Module");
}

TEST_F(BugReportTest, ThePromptsLeftAsTheyAreGoIntoTheReport) {
    frmBug form(context);
    form.cmbCategory->setCurrentIndex(2);
    ExpectGolden(Generate(form).toStdString(), FixturePath("bugreport/prompts.txt"));
}

TEST_F(BugReportTest, TypedTextsAndASecondCategory) {
    frmBug form(context);
    form.cmbCategory->setCurrentIndex(0);
    form.txtDescription->setPlainText("The Add method does not compile.\nIt names a missing member.");
    form.txtStepsToRepro->setPlainText("1. Open Orders.jov\n2. Generate");
    // The first report is thrown away; the second checks that a changed category reaches the
    // report while the typed texts stay.
    Generate(form);
    form.cmbCategory->setCurrentIndex(22);
    ExpectGolden(Generate(form).toStdString(), FixturePath("bugreport/typed.txt"));
}

TEST_F(BugReportTest, NoCategoryAsksForOneAndBuildsNoReport) {
    frmBug form(context);
    bool opened = false;
    // The timer fires inside any modal loop the click starts. If none opens, processEvents runs it
    // afterwards with no modal widget up, so opened stays false.
    QTimer::singleShot(0, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            opened = true;
            dialog->close();
        }
    });
    form.cmdGen_Click();
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "Report a Bug");
    EXPECT_EQ(ui.Boxes[0].Text, "Please choose a bug category first.");
    EXPECT_EQ(ui.Boxes[0].Icon, MsgIcon::Information);
}

TEST_F(BugReportTest, CopyTakesTheEditedReport) {
    frmBug form(context);
    form.cmbCategory->setCurrentIndex(25);
    Generate(form, [](frmBugReport& report) {
        EXPECT_EQ(report.windowTitle(), "Bug Report");
        EXPECT_TRUE(report.cmdCopy->isDefault());
        report.txtReport->setPlainText("edited\nreport");
        report.cmdCopy_Click();
    });
    // The edited text is copied with its LF turned into CRLF.
    EXPECT_EQ(QApplication::clipboard()->text(), "edited\r\nreport");
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "Report Copied");
    EXPECT_EQ(ui.Boxes[0].Text,
              "Report has been copied to the clipboard. Please paste the report into an e-mail "
              "addressed to support@example.com. Thank you!");
    EXPECT_EQ(ui.Boxes[0].Icon, MsgIcon::Information);
}

TEST(AboutBoxTest, TheVersionNumbersJoinedUnpadded) {
    // The build number 17 is written as it is, with no padding.
    EXPECT_EQ(AboutVersionText(1, 0, 17), "Version 1.0.17");
    frmAbout about("Verimond+ Enterprise Edition +Forms", 1, 0, 17, [](const QString&) {});
    EXPECT_EQ(about.windowTitle(), "About Verimond+ Enterprise Edition +Forms");
    EXPECT_EQ(about.lblTitle->text(), "Verimond+ Enterprise Edition +Forms");
    EXPECT_EQ(about.lblVersion->text(), "Version 1.0.17");
    EXPECT_EQ(about.cmdOK->text(), "&Ok");
    EXPECT_TRUE(about.cmdOK->isDefault());
}

TEST(AboutBoxTest, TheLogoOpensTheSiteAndAFailureKeepsTheBox) {
    std::vector<QString> opened;
    // The opener throws; the box must catch the failure and stay shown.
    frmAbout about("T", 1, 0, 0, [&](const QString& url) {
        opened.push_back(url);
        throw std::runtime_error("no browser");
    });
    about.show();
    about.Image1_Click();
    EXPECT_EQ(opened, std::vector<QString>{"https://www.example.com/"});
    EXPECT_TRUE(about.isVisible());
    about.hide();
}

} // namespace
