/*
 * Tests the About box shown by QuilletCaption::ShowAboutBox, which runs modally. Each test
 * schedules its checks with WhenShown before making the call, and the queued action runs inside
 * the box's event loop and closes the box. The update-check and URL-opener hooks are replaced
 * through AboutServices and restored by AboutServicesScope.
 */
#include "captionbox/QuilletCaption.h"
#include "captionbox/frmAbout.h"

#include "UpdateCheck.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// An update check that records what it is given and answers as told.
class RecordingCheck : public UpdateCheck {
public:
    // The vector and the answer both come from the test. The vector is held by reference, so the
    // test can read what the box sent after the box is gone.
    RecordingCheck(std::vector<std::pair<std::int32_t, Value>>& received, bool answer)
        : received_(received), answer_(answer) {}
    void SetProperty(std::int32_t dispatchId, const Value& value) override {
        received_.emplace_back(dispatchId, value);
    }
    bool Check() override { return answer_; }

private:
    std::vector<std::pair<std::int32_t, Value>>& received_;
    bool answer_;
};

// Runs the action once the About box is up, on the box.
void WhenShown(std::function<void(ostra::frmAbout&)> action) {
    // A zero timeout fires once the modal loop starts processing events, when the box is the
    // active modal widget. Any other widget fails the assertion, and the action is skipped.
    QTimer::singleShot(0, [action] {
        auto* box = dynamic_cast<ostra::frmAbout*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        action(*box);
    });
}

void CloseBox(ostra::frmAbout& box) {
    box.findChild<QPushButton*>("cmdClose")->click();
}

struct AboutServicesScope {
    // Copies the services on entry and writes them back on exit, so a test's replaced hooks do not
    // reach later tests.
    AboutServicesScope() : saved(ostra::AboutServices()) {}
    ~AboutServicesScope() { ostra::AboutServices() = saved; }
    ostra::AboutBoxServices saved;
};

TEST(AboutBox, ShowsTheUpgradeButtonAndTheVersionInAFreshFormEachTime) {
    ostra::QuilletCaption control;
    int shown = 0;
    // Two showings check that each one builds a new form: the text written to lblVersion during
    // the first must not appear in the second.
    for (int i = 0; i < 2; ++i) {
        WhenShown([&](ostra::frmAbout& box) {
            ++shown;
            EXPECT_TRUE(box.cmdUpgrade()->isVisible());
            EXPECT_EQ(box.findChild<QLabel*>("lblVersion")->text(), "Version 3.5.14");
            EXPECT_EQ(box.windowTitle(), "About CorvellanLumivard OCX Control");
            EXPECT_FALSE(box.windowFlags().testFlag(Qt::WindowCloseButtonHint));
            QTest::keyClick(&box, Qt::Key_Escape);
            EXPECT_TRUE(box.isVisible()) << "Esc does not close it";
            // What this form shows must not reach the next one.
            box.findChild<QLabel*>("lblVersion")->setText("used");
            CloseBox(box);
        });
        control.ShowAboutBox();
    }
    EXPECT_EQ(shown, 2);
}

TEST(AboutBox, TheUpdateCheckGetsTheTwelveValuesAndATrueAnswerClosesTheBox) {
    const AboutServicesScope scope;
    // Both answers are tried: true must close the box after the click, while false must leave it
    // open for CloseBox.
    for (const bool answer : {true, false}) {
        std::vector<std::pair<std::int32_t, UpdateCheck::Value>> received;
        ostra::AboutServices().MakeUpdateCheck = [&](QWidget*) {
            return std::make_unique<RecordingCheck>(received, answer);
        };
        bool stillOpen = false;
        WhenShown([&](ostra::frmAbout& box) {
            box.cmdUpgrade()->click();
            stillOpen = box.isVisible();
            if (stillOpen) {
                CloseBox(box);
            }
        });
        ostra::QuilletCaption().ShowAboutBox();
        EXPECT_EQ(stillOpen, !answer);
        ASSERT_EQ(received.size(), 12u);
        const std::int32_t order[] = {0x6803000A, 0x68030009, 0x68030008, 0x68030007, 0x68030006, 0x68030004,
                                      0x68030005, 0x6803000C, 0x68030003, 0x68030002, 0x68030001, 0x68030000};
        // The values must arrive in exactly this order of dispatch ids, and each is checked by
        // index.
        for (std::size_t i = 0; i < received.size(); ++i) {
            EXPECT_EQ(received[i].first, order[i]) << i;
        }
        EXPECT_EQ(std::get<std::string>(received[0].second), "OstraVersion");
        EXPECT_EQ(std::get<std::string>(received[1].second), "Lumivard OCX Control");
        EXPECT_EQ(std::get<std::string>(received[3].second), "3.5.14");
        EXPECT_TRUE(std::get<bool>(received[4].second));
        EXPECT_TRUE(std::get<std::string>(received[5].second).ends_with("/Upgrades/Ostra.rtf"));
        EXPECT_TRUE(std::get<std::string>(received[6].second).ends_with("/Downloads/Ostra.exe"));
        EXPECT_EQ(std::get<std::int16_t>(received[7].second), 5);
        EXPECT_TRUE(std::get<std::string>(received[8].second).ends_with("/tmpOstra.exe"));
        EXPECT_EQ(std::get<std::string>(received[10].second), "Corvellan");
        EXPECT_EQ(std::get<std::int16_t>(received[11].second), 80);
    }
}

TEST(AboutBox, AnOpenerThatRaisesShowsTheBoxAndOneThatFailsShowsNothing) {
    const AboutServicesScope scope;
    for (const bool raises : {true, false}) {
        ostra::AboutServices().OpenUrl = [raises](const QString&) -> bool {
            if (raises) {
                throw std::runtime_error("no browser");
            }
            return false;
        };
        QString shownTitle;
        WhenShown([&](ostra::frmAbout& box) {
            // Queued before the click so it runs inside the message box's own modal loop, where it
            // records the title and accepts the box. When no box appears, the cast fails and the
            // title stays empty.
            QTimer::singleShot(0, [&] {
                if (auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    shownTitle = message->windowTitle();
                    message->accept();
                }
            });
            QTest::mouseClick(box.findChild<QLabel*>("Image1"), Qt::LeftButton);
            CloseBox(box);
        });
        ostra::QuilletCaption().ShowAboutBox();
        // An opener that throws must bring up the browser message, while one that returns false
        // shows nothing.
        EXPECT_EQ(shownTitle, raises ? "Unable to Launch Internet Browser" : "") << raises;
    }
}

} // namespace
