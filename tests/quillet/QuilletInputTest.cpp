/*
 * Drives a real Quillet control through Qt events on a shown, active window. FocusedHost builds
 * the form, sets the style and gives the box the focus. Each test then types, pastes or moves the
 * focus, and reads Text, SelText, the raised signals and the focused widget. Key tests cover
 * per-style filtering and the KeyPress and KeyDown hooks. Focus tests cover formatting and
 * checking on leaving, selecting and unformatting on entering, and two invalid boxes at once. The
 * read-only tests write into the box through keys and the accessibility interface.
 */
#include "QuilletHost.h"
#include "quillet/ActivePhone.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

using quillet::Quillet;

// A shown, active form whose control holds the focus.
struct FocusedHost : QuilletHost {
    explicit FocusedHost(std::int32_t style) {
        control->UserControl_InitProperties();
        control->SetStyle(style);
        // The window must be shown and confirmed active before setFocus gives the box real
        // keyboard focus. processEvents then delivers the focus-in, so each test starts after the
        // control's entry handling has run.
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        Box()->setFocus();
        QApplication::processEvents();
    }

    // Types the text into the box, then moves the focus away and lets the
    // event loop settle.
    void Leave() {
        other->setFocus();
        // Several passes are needed because the control's leave handling can post further events,
        // such as taking the focus back for an invalid value, that one pass would leave queued.
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
        }
    }

    void TypeAndLeave(const QString& text) {
        Box()->clear();
        QTest::keyClicks(Box(), text);
        Leave();
    }
};

struct TypingCase {
    std::int32_t Style;
    QString Typed;
    QString Expected;
};

TEST(QuilletTyping, NumberStylesFilterKeys) {
    // Whole numbers keep digits and minus signs and drop letters and points, while decimals also
    // take one point. The standard style and the unknown style 99 take every key.
    const TypingCase cases[] = {
        {quillet::qltWholeNumber, "12a3", "123"},     {quillet::qltWholeNumber, "12*", "1"},
        {quillet::qltWholeNumber, "1-2-", "1-2-"},    {quillet::qltWholeNumber, "1.5", "15"},
        {quillet::qltDecimalNumber, "1.2.3", "1.23"}, {quillet::qltDecimalNumber, "-.5x", "-.5"},
        {quillet::qltStandard, "1.a*", "1.a*"},       {99, "1.a*", "1.a*"},
    };
    for (const auto& c : cases) {
        FocusedHost host(c.Style);
        host.Box()->clear();
        QTest::keyClicks(host.Box(), c.Typed);
        EXPECT_EQ(host.control->Text(), c.Expected) << c.Typed.toStdString();
    }
}

TEST(QuilletTyping, APointIsAcceptedAgainAfterTheFirstIsDeleted) {
    FocusedHost host(quillet::qltDecimalNumber);
    host.Box()->clear();
    QTest::keyClicks(host.Box(), "1.");
    // Once Backspace removes the point a new one is accepted, so the check looks at the text as it
    // stands now.
    QTest::keyClick(host.Box(), Qt::Key_Backspace);
    QTest::keyClicks(host.Box(), ".5");
    EXPECT_EQ(host.control->Text(), "1.5");
    host.Box()->selectAll();
    QTest::keyClick(host.Box(), '.');
    EXPECT_EQ(host.control->Text(), "1.5") << "refused even over a selected point";
}

TEST(QuilletTyping, CtrlVIsRefusedInNumberStylesOnly) {
    // The clipboard holds digits, so an empty number box shows that Ctrl+V itself is refused
    // rather than its content filtered.
    QApplication::clipboard()->setText("99");
    FocusedHost number(quillet::qltWholeNumber);
    number.Box()->clear();
    QTest::keyClick(number.Box(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(number.control->Text(), "");

    FocusedHost standard(quillet::qltStandard);
    standard.Box()->clear();
    QTest::keyClick(standard.Box(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(standard.control->Text(), "99");
}

TEST(QuilletTyping, TheHostsKeyPressRunsFirst) {
    FocusedHost number(quillet::qltWholeNumber);
    // The host turns 'a' into '5' and the number filter then accepts it, which shows the host's
    // KeyPress handler sees each key before the filter.
    QObject::connect(number.control, &Quillet::KeyPress, [](short& keyAscii) {
        if (keyAscii == 'a') {
            keyAscii = '5';
        }
    });
    number.Box()->clear();
    QTest::keyClicks(number.Box(), "1a");
    EXPECT_EQ(number.control->Text(), "15");

    FocusedHost standard(quillet::qltStandard);
    // Setting keyAscii to 0 cancels every typed character, so the box stays empty.
    QObject::connect(standard.control, &Quillet::KeyPress, [](short& keyAscii) { keyAscii = 0; });
    standard.Box()->clear();
    QTest::keyClicks(standard.Box(), "abc");
    QTest::keyClick(standard.Box(), Qt::Key_Backspace);
    EXPECT_EQ(standard.control->Text(), "");
}

TEST(QuilletTyping, KeyDownCarriesCodeAndShiftAndTheHostsValueIsActedOn) {
    FocusedHost host(quillet::qltStandard);
    std::vector<std::pair<short, short>> seen;
    QObject::connect(host.control, &Quillet::KeyDown, [&](short& keyCode, short& shift) {
        // The recorded pairs show what the handler gets: 'A' with Shift gives code 65 and shift 1,
        // and Delete gives 46 and 0. Setting keyCode to 0 for 46 is acted on, so the Delete
        // removes nothing. Codes of 16 are skipped so only those two pairs are counted.
        if (keyCode != 16) {
            seen.emplace_back(keyCode, shift);
        }
        if (keyCode == 46) {
            keyCode = 0;
        }
    });
    host.Box()->setText("abc");
    host.Box()->setCursorPosition(0);
    QTest::keyClick(host.Box(), 'A', Qt::ShiftModifier);
    QTest::keyClick(host.Box(), Qt::Key_Delete);
    EXPECT_EQ(host.control->Text(), "Aabc") << "the cancelled Delete deleted nothing";
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(short{65}, short{1}));
    EXPECT_EQ(seen[1], std::make_pair(short{46}, short{0}));
}

struct FocusOutCase {
    std::int32_t Style;
    QString Typed;
    QString Expected;
    bool Invalid;
};

TEST(QuilletFocusOut, FormatsOrChecksByStyle) {
    // On leaving, state codes are upper-cased and zips laid out, and a failed check raises its
    // signal and keeps the focus in the box. The phone, proper-name and address styles rewrite the
    // text, and the number styles format it as currency while leaving non-numbers as typed. The
    // phone case shows the control starts with area code 000 and the modern layout.
    const FocusOutCase cases[] = {
        {quillet::qltState, "ny", "NY", false},
        {quillet::qltState, "xx", "XX", true},
        {quillet::qltZip, "902101234", "90210-1234", false},
        {quillet::qltZip, "k1a 0b1", "K1A0B1", false},
        {quillet::qltZip, "9021", "9021", true},
        {quillet::qltPhoneNumber, "555 1234", "000.555.1234", false},
        {quillet::qltProperName, "JOHN MCDONALD", "John McDonald", false},
        {quillet::qltAddress, "12 n main st.", "12 North Main St", false},
        {quillet::qltAddress, "...", "...", false},
        {quillet::qltWholeNumber, "1234", "$1,234.00", false},
        {quillet::qltDecimalNumber, "-2.5", "($2.50)", false},
        {quillet::qltWholeNumber, "1-2", "1-2", false},
        {99, "ny", "ny", false},
    };
    for (const auto& c : cases) {
        FocusedHost host(c.Style);
        QSignalSpy state(host.control, &Quillet::InvalidStateEntered);
        QSignalSpy zip(host.control, &Quillet::InvalidZipCode);
        host.TypeAndLeave(c.Typed);
        const std::string label = c.Typed.toStdString();
        EXPECT_EQ(host.control->Text(), c.Expected) << label;
        EXPECT_EQ(state.count() + zip.count(), c.Invalid ? 1 : 0) << label;
        EXPECT_EQ(QApplication::focusWidget(), c.Invalid ? host.Box() : host.other) << label;
    }
}

TEST(QuilletFocusOut, PhoneNumbersTakeTheAreaCodeAsStored) {
    // An empty area code still yields a three-blank area part in both layouts. ActivePhone given
    // an empty DefaultAreaCode instead leaves the area part out.
    const std::tuple<std::int32_t, QString, QString> cases[] = {
        {quillet::pfModern, "000", "000.555.1234"},
        {quillet::pfStandard, "000", "(000) 555-1234"},
        {quillet::pfStandard, "", "(   ) 555-1234"},
        {quillet::pfModern, "", "   .555.1234"},
    };
    for (const auto& [format, areaCode, expected] : cases) {
        FocusedHost host(quillet::qltPhoneNumber);
        host.control->SetPhoneFormat(format);
        host.control->SetDefaultAreaCode(areaCode);
        host.TypeAndLeave("555 1234");
        EXPECT_EQ(host.control->Text(), expected);
    }
}

TEST(QuilletFocusOut, BlanksOnlyAreLeftAloneInEveryStyle) {
    // Checks styles 0 through 7 with blank text, both on leaving the box and through SetText; no
    // style formats blanks or raises a signal.
    for (std::int32_t style = 0; style <= 7; ++style) {
        FocusedHost host(style);
        QSignalSpy state(host.control, &Quillet::InvalidStateEntered);
        QSignalSpy zip(host.control, &Quillet::InvalidZipCode);
        host.Box()->setText("  ");
        host.Leave();
        EXPECT_EQ(host.control->Text(), "  ") << style;
        EXPECT_EQ(state.count() + zip.count(), 0) << style;
        host.control->SetText("   ");
        EXPECT_EQ(host.control->Text(), "   ") << style;
    }
}

TEST(QuilletFocusOut, WholeNumbersUseTheFormatBeforeItsPoint) {
    // A whole-number style formats with the part of NumericFormat before its point. "#,##0.00"
    // gives "1,235", and ".00" leaves an empty part and so the plain "1234.5". Currency keeps its
    // cents.
    const std::pair<QString, QString> cases[] = {
        {"#,##0.00", "1,235"}, {"Currency", "$1,234.50"}, {".00", "1234.5"}};
    for (const auto& [format, expected] : cases) {
        FocusedHost host(quillet::qltWholeNumber);
        host.control->SetNumericFormat(format);
        host.control->SetText("1234.5");
        EXPECT_EQ(host.control->Text(), expected) << format.toStdString();
    }
}

TEST(QuilletFocusOut, TextLetChecksStateCodesWithoutTheFocus) {
    FocusedHost host(quillet::qltState);
    QSignalSpy state(host.control, &Quillet::InvalidStateEntered);
    host.Leave();
    // " ny" is upper-cased yet fails the check because of its leading blank. The signal is raised
    // even though the focus is elsewhere, and the hidden control below still checks "xx".
    host.control->SetText(" ny");
    EXPECT_EQ(host.control->Text(), " NY");
    EXPECT_EQ(state.count(), 1);
    host.control->hide();
    host.control->SetText("xx");
    QApplication::processEvents();
    EXPECT_EQ(host.control->Text(), "XX");
    EXPECT_EQ(state.count(), 2);
}

TEST(QuilletFocusIn, SelectsTheTextWhenAsked) {
    FocusedHost host(quillet::qltStandard);
    host.control->SetText("hello");
    host.Leave();
    // The cursor is placed inside the text first, so a full selection after setFocus can only come
    // from the control's focus-in handling.
    host.Box()->setCursorPosition(2);
    host.Box()->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(host.control->SelText(), "hello");

    host.control->SetSelectOnFocus(false);
    host.Leave();
    host.Box()->setCursorPosition(2);
    host.Box()->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(host.control->SelText(), "");
}

TEST(QuilletFocusIn, NumberStylesShowTheNumberForEditing) {
    FocusedHost whole(quillet::qltWholeNumber);
    whole.control->SetText("1234.5");
    whole.Leave();
    EXPECT_EQ(whole.control->Text(), "$1,234.50");
    whole.Box()->setFocus(Qt::OtherFocusReason);
    // On entering, the whole-number box swaps the currency display for the rounded whole number
    // and selects it; the decimal box shows the number as stored.
    EXPECT_EQ(whole.control->Text(), "1235");
    EXPECT_EQ(whole.control->SelText(), "1235");

    FocusedHost decimal(quillet::qltDecimalNumber);
    decimal.control->SetText("1234.5");
    decimal.Leave();
    decimal.Box()->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(decimal.control->Text(), "1234.5");
}

TEST(QuilletFocusOut, TwoInvalidBoxesSettleWithTheFocusInOne) {
    FocusedHost host(quillet::qltState);
    auto* second = qobject_cast<Quillet*>(quillet::CreateControl("Quillex.Quillet", &host.window));
    second->SetStyle(quillet::qltState);
    second->move(0, 80);
    second->show();
    QSignalSpy firstInvalid(host.control, &Quillet::InvalidStateEntered);
    QSignalSpy secondInvalid(second, &Quillet::InvalidStateEntered);
    auto* secondBox = second->findChild<QLineEdit*>("txtControl");
    host.Box()->setText("xx");
    secondBox->setText("yy");
    // Clicking the second box makes the first lose the focus while holding "xx" and try to keep
    // it, and the second may lose it again with "yy". The focus must settle in one box and stay
    // there through further events, with no more than two signals between the two boxes.
    QTest::mouseClick(secondBox, Qt::LeftButton);
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
    }
    QWidget* settled = QApplication::focusWidget();
    EXPECT_TRUE(settled == host.Box() || settled == secondBox);
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
    }
    EXPECT_EQ(QApplication::focusWidget(), settled);
    EXPECT_GE(firstInvalid.count(), 1);
    EXPECT_LE(firstInvalid.count() + secondInvalid.count(), 2);
}

// Run with the sanitizers, as the tests are, a handler reached through the
// destroyed control is reported.
TEST(QuilletFocus, AFocusedControlCanBeDestroyed) {
    FocusedHost host(quillet::qltWholeNumber);
    QTest::keyClicks(host.Box(), "12");
    ASSERT_TRUE(host.Box()->hasFocus());
    // Deleting the control while its box holds the focus makes Qt move the focus during
    // destruction. processEvents then delivers whatever was still queued for it.
    delete host.control;
    host.control = nullptr;
    QApplication::processEvents();
    EXPECT_EQ(host.window.findChild<Quillet*>(), nullptr);
}

} // namespace

namespace {

// One way of writing into the box from outside the program.
struct OutsideWrite {
    const char* Name;
    std::function<void(QLineEdit* box)> Write;
};

void PrintTo(const OutsideWrite& write, std::ostream* out) {
    *out << write.Name;
}

// Yields null when the box has no accessible interface. The editable-text interface lets a test
// insert, replace or delete text the way assistive tools do.
QAccessibleEditableTextInterface* EditableText(QLineEdit* box) {
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(box);
    return access == nullptr ? nullptr : access->editableTextInterface();
}

class QuilletReadOnly : public testing::TestWithParam<OutsideWrite> {};

// A read-only box keeps the control's text whatever writes into it, and
// tells its host of no change.
TEST_P(QuilletReadOnly, KeepsItsTextAgainstEveryOutsideWrite) {
    FocusedHost host(quillet::qltStandard);
    host.control->SetText("Orders");
    host.control->SetReadOnly(true);
    QApplication::clipboard()->setText("pasted");
    // Reset after SetText's own Change, so only a change caused by the outside write is counted.
    host.changes = 0;
    GetParam().Write(host.Box());
    QApplication::processEvents();
    EXPECT_EQ(host.control->Text(), "Orders");
    EXPECT_EQ(host.Box()->text(), "Orders");
    EXPECT_EQ(host.changes, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Means, QuilletReadOnly,
    testing::Values(
        OutsideWrite{"Typing", [](QLineEdit* box) { QTest::keyClicks(box, "xy"); }},
        OutsideWrite{"Backspace", [](QLineEdit* box) { QTest::keyClick(box, Qt::Key_Backspace); }},
        OutsideWrite{"Paste", [](QLineEdit* box) { QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier); }},
        OutsideWrite{"AccessibleValue",
                     [](QLineEdit* box) {
                         QAccessible::queryAccessibleInterface(box)->setText(QAccessible::Value, "Written");
                     }},
        OutsideWrite{"AccessibleInsert", [](QLineEdit* box) { EditableText(box)->insertText(0, "x"); }},
        OutsideWrite{"AccessibleReplace", [](QLineEdit* box) { EditableText(box)->replaceText(0, 2, "x"); }},
        OutsideWrite{"AccessibleDelete", [](QLineEdit* box) { EditableText(box)->deleteText(0, 3); }}),
    [](const testing::TestParamInfo<OutsideWrite>& info) { return std::string(info.param.Name); });

// The control's own text properties still write a read-only box, and a box
// no longer read-only takes outside writes again.
TEST(QuilletReadOnlyText, TheProgramStillWritesAndUnlockingOpensTheBox) {
    FocusedHost host(quillet::qltStandard);
    host.control->SetReadOnly(true);
    host.changes = 0;
    host.control->SetText("Orders");
    host.control->SetSelStart(6);
    host.control->SetSelText("s");
    EXPECT_EQ(host.control->Text(), "Orderss");
    // One Change each comes from SetText and SetSelText. SelStart 6 is the end of "Orders", so the
    // inserted "s" is appended.
    EXPECT_EQ(host.changes, 2);
    host.control->SetReadOnly(false);
    // With ReadOnly off, the accessible Value write now reaches the control's Text and raises a
    // third Change.
    QAccessible::queryAccessibleInterface(host.Box())->setText(QAccessible::Value, "Written");
    EXPECT_EQ(host.control->Text(), "Written");
    EXPECT_EQ(host.changes, 3);
}

} // namespace
