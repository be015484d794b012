/*
 * Exercises the QuilletCaption widget inside CaptionHost, a 500 by 300 window holding the control
 * and a spare QLineEdit that can take the focus away. The control's two inner text boxes, a
 * single-line QLineEdit and a QPlainTextEdit, and its label are found by object name, so tests can
 * watch the box that is hidden as well as the one shown. Tests drive the public setters, type and
 * click through QTest, and save and load through MemoryPropertyBag with
 * UserControl_WriteProperties and UserControl_ReadProperties. Change emissions are counted on the
 * host, and errors are compared by number through ErrorNumberOf. Tests that type or click call
 * Show first, so the window is active and receives the input.
 */
#include "captionbox/QuilletCaption.h"
#include "captionbox/OstraClasses.h"

#include "ErrorNumber.h"
#include "Twips.h"
#include "quillet/PropertyBag.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using ostra::QuilletCaption;

// Colour values compared as plain numbers against what the control reports after a lock, a
// read-only change or a load.
constexpr std::uint32_t kButtonFace = 0x8000000F;
constexpr std::uint32_t kGreyText = 0x80000011;
constexpr std::uint32_t kWindowText = 0x80000008;

// A form hosting one caption box: a new one made by its ProgID, or one not
// yet initialised for a test to load.
struct CaptionHost {
    // With initialise set, the control comes from the factory by ProgID and so carries a new
    // instance's defaults; otherwise it is built bare, for a test to fill with
    // UserControl_ReadProperties.
    explicit CaptionHost(bool initialise = true) {
        window.resize(500, 300);
        other = new QLineEdit(&window);
        other->move(0, 250);
        control = initialise
                      ? qobject_cast<QuilletCaption*>(ostra::CreateControl("Ostra.QuilletCaption", &window))
                      : new QuilletCaption(&window);
        control->resize(200, 21);
        // Counts every Change emission from the moment the host is built; tests reset the count
        // before the step they measure.
        QObject::connect(control, &QuilletCaption::Change, [this] { ++changes; });
    }

    // Both boxes exist at all times; txtMain_0 is the single-line one and txtMain_1 the multi-line
    // one.
    QLineEdit* SingleLine() const { return control->findChild<QLineEdit*>("txtMain_0"); }
    QPlainTextEdit* MultiLine() const { return control->findChild<QPlainTextEdit*>("txtMain_1"); }
    QLabel* Label() const { return control->findChild<QLabel*>("lblMain"); }

    void Show() {
        window.show();
        window.activateWindow();
        // EXPECT rather than ASSERT, so a window that never became active is reported while the
        // test still goes on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
    QuilletCaption* control = nullptr;
    QLineEdit* other = nullptr;
    int changes = 0;
};

TEST(QuilletCaptionText, BothBoxesHoldTheTextAndEachChangeIsReportedTwice) {
    CaptionHost host;
    host.changes = 0;
    // Setting the text the control already holds emits nothing; a new text emits Change twice,
    // once for each box.
    host.control->SetText(host.control->Text());
    EXPECT_EQ(host.changes, 0) << "the current text";
    host.control->SetText("new");
    EXPECT_EQ(host.changes, 2);
    EXPECT_EQ(host.SingleLine()->text(), "new");
    EXPECT_EQ(host.MultiLine()->toPlainText(), "new");

    // Select-on-focus is off so each typed x is inserted rather than replacing a selected whole
    // text; with it on, the second x would replace the first and the count of x would be 1, not 2.
    host.control->SetSelectTextOnGotFocus(false);
    host.Show();
    for (QWidget* box : {static_cast<QWidget*>(host.SingleLine()), static_cast<QWidget*>(host.MultiLine())}) {
        box->setFocus();
        host.changes = 0;
        QTest::keyClick(box, Qt::Key_X);
        EXPECT_EQ(host.changes, 2);
        EXPECT_EQ(host.SingleLine()->text(), host.MultiLine()->toPlainText());
    }
    EXPECT_EQ(host.control->Text().count('x'), 2);

    const QString typed = host.control->Text();
    // Switching Multiline swaps which box is visible but keeps the text.
    host.control->SetMultiline(true);
    EXPECT_EQ(host.control->Text(), typed);
    EXPECT_TRUE(host.MultiLine()->isVisibleTo(host.control));
    EXPECT_FALSE(host.SingleLine()->isVisibleTo(host.control));
    host.control->SetMultiline(false);
    EXPECT_EQ(host.control->Text(), typed);
}

// Line ends stay as given in both boxes, whichever of them shows: the
// multi-line box shows a CR LF as one line break.
TEST(QuilletCaptionText, BothBoxesKeepCrLfAndANewTextIsReportedTwice) {
    // The CR LF stays intact in Text and in the single-line box, while the multi-line box shows it
    // as two blocks, and this holds whichever box was visible when the text was set.
    for (const bool multiline : {false, true}) {
        CaptionHost host;
        host.control->SetMultiline(multiline);
        host.changes = 0;
        host.control->SetText("a\r\nb");
        EXPECT_EQ(host.changes, 2) << multiline;
        EXPECT_EQ(host.control->Text(), "a\r\nb") << multiline;
        EXPECT_EQ(host.SingleLine()->text(), "a\r\nb") << multiline;
        EXPECT_EQ(host.MultiLine()->blockCount(), 2) << multiline;
        host.control->SetMultiline(!multiline);
        EXPECT_EQ(host.control->Text(), "a\r\nb") << multiline;
    }
    CaptionHost host;
    host.control->SetMultiline(true);
    host.control->SetText("a");
    host.Show();
    host.MultiLine()->setFocus();
    host.MultiLine()->moveCursor(QTextCursor::End);
    host.changes = 0;
    QTest::keyClick(host.MultiLine(), Qt::Key_Return);
    QTest::keyClick(host.MultiLine(), Qt::Key_B);
    // Return and B each emit two Changes, and the break typed in the multi-line box is stored as
    // CR LF in the text and in the single-line box.
    EXPECT_EQ(host.changes, 4);
    EXPECT_EQ(host.control->Text(), "a\r\nb");
    EXPECT_EQ(host.SingleLine()->text(), "a\r\nb");
}

// The boxes' look after a sequence of ReadOnly and Locked lets.
struct LookCase {
    std::string Name;
    std::function<void(QuilletCaption&)> Steps;
    std::uint32_t BackColor;
    bool Locked;
    std::uint32_t ForeColor;
};

TEST(QuilletCaptionLook, ReadOnlyAndLockedPutTheLookAsideAndGiveItBack) {
    const LookCase cases[] = {
        {"read-only twice, then not",
         [](QuilletCaption& c) {
             c.SetTextBackColor(0x00FFFF);
             c.SetReadOnly(true);
             c.SetReadOnly(true);
             c.SetReadOnly(false);
         },
         0x00FFFF, false, 0},
        {"read-only", [](QuilletCaption& c) { c.SetReadOnly(true); }, kButtonFace, true, 0},
        {"never read-only", [](QuilletCaption& c) { c.SetReadOnly(false); }, 0x80000005, false, 0},
        {"never locked",
         [](QuilletCaption& c) {
             c.SetTextForeColor(0x0000FF);
             c.SetLocked(false);
         },
         0x80000005, false, 0x0000FF},
        {"locked", [](QuilletCaption& c) { c.SetLocked(true); }, 0x80000005, true, kGreyText},
        {"locked, colour changed, unlocked",
         [](QuilletCaption& c) {
             c.SetTextForeColor(0x0000FF);
             c.SetLocked(true);
             c.SetLockedTextColor(0x00FF00);
             c.SetLocked(false);
         },
         0x80000005, false, 0x0000FF},
        {"locked twice keeps the first colour",
         [](QuilletCaption& c) {
             c.SetTextForeColor(0x0000FF);
             c.SetLocked(true);
             c.SetLocked(true);
             c.SetLocked(false);
         },
         0x80000005, false, 0x0000FF},
    };
    for (const auto& c : cases) {
        CaptionHost host;
        c.Steps(*host.control);
        EXPECT_EQ(host.control->TextBackColor(), c.BackColor) << c.Name;
        EXPECT_EQ(host.control->Locked(), c.Locked) << c.Name;
        EXPECT_EQ(host.MultiLine()->isReadOnly(), c.Locked) << c.Name;
        EXPECT_EQ(host.control->TextForeColor(), c.ForeColor) << c.Name;
    }
}

TEST(QuilletCaptionLook, BoxesLoadedLockedGetTheWindowTextColourWhenUnlocked) {
    CaptionHost saved;
    saved.control->SetLocked(true);
    MemoryPropertyBag bag;
    // Saving while locked stores the grey being shown as TextForeColor.
    saved.control->UserControl_WriteProperties(bag);
    EXPECT_EQ(BagColor(bag.Value("TextForeColor")), kGreyText) << "the colour it showed";

    CaptionHost loaded(false);
    // The loaded control has no colour put aside from before a lock, so unlocking gives
    // kWindowText instead of the saved grey.
    loaded.control->UserControl_ReadProperties(bag);
    EXPECT_TRUE(loaded.control->Locked());
    EXPECT_EQ(loaded.control->TextForeColor(), kGreyText);
    loaded.control->SetLocked(false);
    EXPECT_EQ(loaded.control->TextForeColor(), kWindowText);

    CaptionHost recoloured(false);
    recoloured.control->UserControl_ReadProperties(bag);
    // A new locked colour applies at once while locked; unlocking still falls back to kWindowText.
    recoloured.control->SetLockedTextColor(0x00FF00);
    EXPECT_EQ(recoloured.control->TextForeColor(), 0x00FF00u);
    recoloured.control->SetLocked(false);
    EXPECT_EQ(recoloured.control->TextForeColor(), kWindowText);
}

TEST(QuilletCaptionBag, ANewInstanceStoresWhatDiffersFromTheDefaults) {
    CaptionHost host;
    MemoryPropertyBag bag;
    // A new instance writes TextForeColor 0 and TextBoxAutosize false but leaves out TextBoxWidth,
    // Caption and Text; loading that bag still gives the default caption and the same left edge
    // for the boxes.
    host.control->UserControl_WriteProperties(bag);
    EXPECT_EQ(BagColor(bag.Value("TextForeColor")), 0u);
    EXPECT_FALSE(BagBoolean(bag.Value("TextBoxAutosize")));
    EXPECT_FALSE(bag.Contains("TextBoxWidth"));
    EXPECT_FALSE(bag.Contains("Caption"));
    EXPECT_FALSE(bag.Contains("Text")) << "the design text";
    EXPECT_EQ(host.control->Caption(), "Caption: ");

    CaptionHost loaded(false);
    loaded.control->UserControl_ReadProperties(bag);
    EXPECT_EQ(loaded.control->Caption(), "Caption: ");
    EXPECT_EQ(loaded.control->TextBoxLeft(), host.control->TextBoxLeft());
}

TEST(QuilletCaptionBag, TheFactoryMakesANewInstanceOrRestoresOneFromTheBag) {
    QWidget form;
    auto* made = qobject_cast<QuilletCaption*>(ostra::CreateControl("Ostra.QuilletCaption", &form));
    EXPECT_EQ(made->Caption(), "Caption: ");
    EXPECT_TRUE(made->SelectTextOnGotFocus());
    made->SetCaption("Name");
    MemoryPropertyBag bag;
    made->UserControl_WriteProperties(bag);

    // The lower-case ProgID is accepted as well, and the bag makes the factory restore the saved
    // caption instead of the default.
    auto* loaded = qobject_cast<QuilletCaption*>(ostra::CreateControl("ostra.quilletcaption", &form, bag));
    EXPECT_EQ(loaded->parentWidget(), &form);
    EXPECT_EQ(loaded->Caption(), "Name");

    bag.SetValue("Enabled", "perhaps");
    // A value of the wrong type fails the creation with 13, and the half-built control is removed
    // from the form, leaving only the two made before it; an unknown ProgID gives 429.
    EXPECT_EQ(ErrorNumberOf([&] { ostra::CreateControl("Ostra.QuilletCaption", &form, bag); }), 13);
    EXPECT_EQ(form.findChildren<QuilletCaption*>(Qt::FindDirectChildrenOnly).size(), 2)
        << "the failed one is gone";
    EXPECT_EQ(ErrorNumberOf([&] { ostra::CreateControl("Ostra.Other", &form); }), 429);
}

TEST(QuilletCaptionBag, ValuesRoundTrip) {
    CaptionHost host;
    host.control->SetCaption("Name");
    // SetEnabled(false) is expected to disable both text boxes but leave the label enabled, and
    // loading the text emits Change twice.
    host.control->SetEnabled(false);
    host.control->SetLocked(true);
    host.control->SetText("Ann");
    host.control->SetDisplayCaption(ostra::clAbove);
    host.control->SetCaptionBackStyle(ostra::Opaque);
    host.control->SetTextBorderStyle(ostra::None);
    MemoryPropertyBag bag;
    host.control->UserControl_WriteProperties(bag);

    CaptionHost loaded(false);
    loaded.changes = 0;
    loaded.control->UserControl_ReadProperties(bag);
    EXPECT_EQ(loaded.control->Caption(), "Name");
    EXPECT_FALSE(loaded.SingleLine()->isEnabled());
    EXPECT_FALSE(loaded.MultiLine()->isEnabled());
    EXPECT_TRUE(loaded.Label()->isEnabled());
    EXPECT_TRUE(loaded.control->Locked());
    EXPECT_EQ(loaded.control->Text(), "Ann");
    EXPECT_EQ(loaded.changes, 2);
    EXPECT_EQ(loaded.control->DisplayCaption(), ostra::clAbove);
    EXPECT_EQ(loaded.control->CaptionBackStyle(), ostra::Opaque);
    EXPECT_EQ(loaded.control->TextBorderStyle(), ostra::None);
}

TEST(QuilletCaptionBag, AWrongTypedValueStopsTheLoad) {
    CaptionHost loaded(false);
    MemoryPropertyBag bag;
    // The colour is stored in the bag alongside the bad Enabled value; it is still applied by the
    // load that fails with 13.
    bag.SetValue("CaptionForeColor", 0x0000FF);
    bag.SetValue("Enabled", "perhaps");
    EXPECT_EQ(ErrorNumberOf([&] { loaded.control->UserControl_ReadProperties(bag); }), 13);
    EXPECT_EQ(loaded.control->CaptionForeColor(), 0x0000FFu);
}

TEST(QuilletCaptionProperties, SixteenBitStylesOverflowAndNoticesAreSent) {
    CaptionHost host;
    QSignalSpy notices(host.control, &QuilletCaption::PropertyChanged);
    // 70000 and -40000 lie outside the 16-bit signed range and give 6; 2 fits that range but is
    // refused with 380.
    EXPECT_EQ(ErrorNumberOf([&] { host.control->SetCaptionBackStyle(70000); }), 6);
    EXPECT_EQ(ErrorNumberOf([&] { host.control->SetTextBorderStyle(-40000); }), 6);
    EXPECT_EQ(ErrorNumberOf([&] { host.control->SetTextBorderStyle(2); }), 380);
    // Of the successful setters called here, only CaptionAutoSize and DisplayCaption send
    // PropertyChanged; Multiline, SelectTextOnGotFocus and Text send none, and DisplayCaption
    // accepts 7.
    host.control->SetCaptionAutoSize(false);
    host.control->SetMultiline(true);
    host.control->SetSelectTextOnGotFocus(false);
    host.control->SetText("quiet");
    host.control->SetDisplayCaption(7);
    QStringList names;
    for (const auto& notice : notices) {
        names << notice.at(0).toString();
    }
    EXPECT_EQ(names, (QStringList{"CaptionAutosize", "DisplayCaption"}));
    EXPECT_EQ(host.control->DisplayCaption(), 7);
}

TEST(QuilletCaptionInput, AKeyPressHandlerCancelsTheKey) {
    CaptionHost host;
    host.control->SetText("");
    host.Show();
    // The handler receives the key by reference; setting it to 0 drops that key, so typing abc
    // leaves ac.
    QObject::connect(host.control, &QuilletCaption::KeyPress, [](short& keyAscii) {
        if (keyAscii == 'b') {
            keyAscii = 0;
        }
    });
    host.SingleLine()->setFocus();
    QTest::keyClicks(host.SingleLine(), "abc");
    EXPECT_EQ(host.control->Text(), "ac");
}

TEST(QuilletCaptionInput, APressOnTheCaptionRaisesMouseDownWithTheLabelsPosition) {
    CaptionHost host;
    host.Show();
    std::vector<std::tuple<short, short, float, float>> downs;
    QObject::connect(
        host.control, &QuilletCaption::MouseDown,
        [&](short& button, short& shift, float& x, float& y) { downs.emplace_back(button, shift, x, y); });
    QSignalSpy clicks(host.control, &QuilletCaption::Click);
    // A left click with Shift at pixel (4, 3) on the label must arrive as button 1, shift 1 and
    // (60, 45), that is 4 and 3 times 15 twips, with one MouseDown and one Click.
    QTest::mouseClick(host.Label(), Qt::LeftButton, Qt::ShiftModifier, QPoint(4, 3));
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0], std::make_tuple(short{1}, short{1}, 60.0f, 45.0f));
    EXPECT_EQ(clicks.count(), 1);
}

TEST(QuilletCaptionInput, FocusSelectsTheWholeText) {
    CaptionHost host;
    host.control->SetText("hello");
    host.Show();
    // The focus first moves to the other box and the cursor is put at 1, so the full selection can
    // only come from the control reacting to the new focus.
    host.other->setFocus();
    host.SingleLine()->setCursorPosition(1);
    host.SingleLine()->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(host.SingleLine()->selectedText(), "hello");
}

TEST(QuilletCaptionLayout, TheWidgetSettlesInEveryLocation) {
    for (std::int32_t location = ostra::clNone; location <= ostra::clRight; ++location) {
        CaptionHost host;
        host.Show();
        host.control->SetDisplayCaption(location);
        for (int i = 0; i < 5; ++i) {
            // Five resizes in every location; afterwards one more resize pass must leave the size
            // unchanged, and the single-line box must stay at least 150 twips wide.
            host.control->resize(180 + 7 * i, 30 - i);
        }
        const QSize settled = host.control->size();
        host.control->UserControl_Resize();
        EXPECT_EQ(host.control->size(), settled) << location;
        EXPECT_GE(host.SingleLine()->width(), TwipsToPixels(150)) << location;
    }
}

} // namespace
