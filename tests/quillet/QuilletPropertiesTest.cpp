/*
 * Tests the quillet edit control through a QuilletHost, which exposes the control, its window, its
 * box and its label, and counts the control's change events in host.changes. The persistence tests
 * call UserControl_InitProperties, UserControl_WriteProperties and UserControl_ReadProperties
 * against a MemoryPropertyBag, often writing with one host and reading into a fresh one. The
 * property tests check what each setter does to the box, the label, the limits and the
 * PropertyChanged notices, which QSignalSpy records. The layout tests compare geometry after
 * twip-to-pixel rounding, and the class tests make controls by prog id through
 * quillet::CreateControl and CreateObject. Raised errors are read back as numbers with
 * ErrorNumberOf.
 */
#include "QuilletHost.h"
#include "quillet/QuillexClasses.h"

#include "ErrorNumber.h"
#include "Twips.h"
#include "quillet/PropertyBag.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

using quillet::Quillet;

// Returns the keys in the order the bag reports them, so the first test can compare them against
// an exact, ordered list.
std::vector<QString> NamesOf(const MemoryPropertyBag& bag) {
    return bag.Names();
}

TEST(QuilletPersistence, ANewControlSavedAtOnceStoresWhatDiffersFromTheDefaults) {
    QuilletHost host;
    host.control->UserControl_InitProperties();
    MemoryPropertyBag bag;
    host.control->UserControl_WriteProperties(bag);
    // InitProperties sets "Caption:", "Text1" and white 0xFFFFFF. An empty bag loads "", "" and
    // 0x80000005, as the next test shows. So these three keys differ from the defaults, and no
    // other key is stored.
    EXPECT_EQ(NamesOf(bag), (std::vector<QString>{"CaptionText", "Text", "BackColor"}));
    EXPECT_EQ(bag.Value("CaptionText").toString(), "Caption:");
    EXPECT_EQ(bag.Value("Text").toString(), "Text1");
    EXPECT_EQ(BagColor(bag.Value("BackColor")), 0xFFFFFFu);
}

TEST(QuilletPersistence, AnEmptyBagLoadsTheDefaults) {
    QuilletHost host;
    // The spy sees only PropertyChanged notices. host.changes counts the separate change event, so
    // the two counts below differ.
    QSignalSpy notices(host.control, &Quillet::PropertyChanged);
    host.control->UserControl_ReadProperties(MemoryPropertyBag());
    Quillet& c = *host.control;
    EXPECT_EQ(c.Style(), 0);
    EXPECT_TRUE(c.SelectOnFocus());
    EXPECT_EQ(c.CaptionVisible(), 0);
    EXPECT_EQ(c.CaptionText(), "");
    EXPECT_EQ(c.Text(), "");
    EXPECT_EQ(host.changes, 1) << "the box held Text1";
    // With no BackColor key the colour is 0x80000005, not the white that InitProperties gives.
    EXPECT_EQ(c.BackColor(), 0x80000005u);
    EXPECT_TRUE(c.Enabled());
    EXPECT_FALSE(host.Box()->isReadOnly());
    EXPECT_EQ(c.PhoneFormat(), 1);
    EXPECT_TRUE(c.AutoTrim());
    EXPECT_EQ(c.DefaultAreaCode(), "000");
    EXPECT_EQ(c.MaxLength(), 0);
    // With no Font key the control takes the font of the host's window.
    EXPECT_EQ(c.Font(), host.window.font());
    EXPECT_EQ(c.SelLength(), 0);
    EXPECT_EQ(c.SelStart(), 0);
    EXPECT_EQ(c.PasswordChar(), "");
    EXPECT_EQ(c.NumericFormat(), "Currency");
    EXPECT_EQ(notices.count(), 0) << "loading sends no notice";
}

TEST(QuilletPersistence, ValuesRoundTripThroughTheBag) {
    QuilletHost host;
    Quillet& c = *host.control;
    c.UserControl_InitProperties();
    c.SetStyle(quillet::qltProperName);
    c.SetCaptionVisible(quillet::capAbove);
    c.SetCaptionText("Author");
    // Under qltProperName this lower-case text comes back from the bag as "Ann Smith".
    c.SetText("ann smith");
    c.SetReadOnly(true);
    c.SetEnabled(false);
    c.SetPhoneFormat(0);
    c.SetDefaultAreaCode("212");
    c.SetMaxLength(38);
    c.SetFont(QFont("Tahoma", 8));
    c.SetNumericFormat("0");
    MemoryPropertyBag bag;
    c.UserControl_WriteProperties(bag);

    QuilletHost loaded;
    loaded.control->UserControl_ReadProperties(bag);
    Quillet& l = *loaded.control;
    EXPECT_EQ(l.Style(), quillet::qltProperName);
    EXPECT_EQ(l.CaptionVisible(), quillet::capAbove);
    EXPECT_EQ(l.CaptionText(), "Author");
    EXPECT_EQ(l.Text(), "Ann Smith");
    EXPECT_TRUE(l.ReadOnly());
    EXPECT_TRUE(loaded.Box()->isReadOnly());
    // The grey comes from the saved BackColor, which SetReadOnly painted on the first control.
    // Loading ReadOnly alone does not paint it, as the next test shows.
    EXPECT_EQ(l.BackColor(), 0xC0C0C0u);
    EXPECT_FALSE(l.Enabled()) << "the box is disabled";
    // Loading Enabled false reaches the box only, whereas SetEnabled(false) also disables the
    // control widget (see EnabledFalseDisablesControlAndBox).
    EXPECT_TRUE(l.isEnabled()) << "inside an enabled control";
    EXPECT_TRUE(loaded.Label()->isEnabled());
    EXPECT_EQ(l.PhoneFormat(), 0);
    EXPECT_EQ(l.DefaultAreaCode(), "212");
    EXPECT_EQ(l.MaxLength(), 38);
    EXPECT_EQ(l.Font().family(), "Tahoma");
    EXPECT_EQ(l.NumericFormat(), "0");
    EXPECT_EQ(loaded.Label()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight)
        << "loading does not align the label";
}

TEST(QuilletPersistence, ALockedBagWithoutBackColorLoadsTheWindowColour) {
    QuilletHost host;
    MemoryPropertyBag bag;
    bag.SetValue("ReadOnly", true);
    host.control->UserControl_ReadProperties(bag);
    EXPECT_TRUE(host.Box()->isReadOnly());
    // The box becomes read-only, but the colour stays the default 0x80000005 rather than the
    // 0xC0C0C0 that SetReadOnly paints.
    EXPECT_EQ(host.control->BackColor(), 0x80000005u);
}

TEST(QuilletPersistence, AStoredTextLongerThanTheLimitLoadsWhole) {
    QuilletHost host;
    MemoryPropertyBag bag;
    bag.SetValue("Text", "a longer text");
    bag.SetValue("MaxLength", 5);
    host.control->UserControl_ReadProperties(bag);
    // MaxLength 5 limits only typing, so all 13 characters of the stored text are kept.
    EXPECT_EQ(host.control->Text(), "a longer text");
}

TEST(QuilletPersistence, AThirtyTwoBitLimitLoadsAndItsGetOverflows) {
    QuilletHost host;
    MemoryPropertyBag bag;
    bag.SetValue("MaxLength", 40000);
    host.control->UserControl_ReadProperties(bag);
    // The getter raises 6 for 40000, which is more than a 16-bit value holds. A write still stores
    // the full 32-bit 40000 that BagLong reads back.
    EXPECT_EQ(ErrorNumberOf([&] { host.control->MaxLength(); }), 6);
    MemoryPropertyBag saved;
    host.control->UserControl_WriteProperties(saved);
    EXPECT_EQ(BagLong(saved.Value("MaxLength")), 40000);
}

TEST(QuilletPersistence, AWrongTypedValueStopsTheLoadAtItsKey) {
    QuilletHost host;
    host.control->UserControl_InitProperties();
    MemoryPropertyBag bag;
    bag.SetValue("Text", "loaded");
    bag.SetValue("Enabled", "maybe");
    bag.SetValue("ReadOnly", true);
    bag.SetValue("CaptionVisible", 1);
    const QRect boxBefore = host.Box()->geometry();
    // Enabled holds a string where a boolean is read, so the load raises 13 at that key. The
    // checks below show Text is read before Enabled and ReadOnly after it.
    EXPECT_EQ(ErrorNumberOf([&] { host.control->UserControl_ReadProperties(bag); }), 13);
    EXPECT_EQ(host.control->Text(), "loaded") << "keys before it are applied";
    EXPECT_FALSE(host.control->ReadOnly()) << "keys after it are not";
    EXPECT_EQ(host.Box()->geometry(), boxBefore) << "the closing layout does not run";

    // Once Enabled is a boolean, a Font given as a plain family string fails with 13 in the same
    // way.
    bag.SetValue("Enabled", true);
    bag.SetValue("Font", "Tahoma");
    EXPECT_EQ(ErrorNumberOf([&] { host.control->UserControl_ReadProperties(bag); }), 13);
}

struct AreaCodeCase {
    QString Value;
    QString Stored;
};

TEST(QuilletProperties, DefaultAreaCodeKeepsThreeCharacters) {
    QuilletHost host;
    for (const auto& [value, stored] :
         {AreaCodeCase{"12", "12 "}, AreaCodeCase{"12345", "123"}, AreaCodeCase{"", "   "}}) {
        // The setter pads with blanks or cuts to three characters: "12" becomes "12 ", "12345"
        // becomes "123", and an empty value becomes three blanks.
        host.control->SetDefaultAreaCode(value);
        EXPECT_EQ(host.control->DefaultAreaCode(), stored) << value.toStdString();
    }
}

TEST(QuilletProperties, StateStyleEmptiesTheBoxAndLimitsIt) {
    QuilletHost host;
    QSignalSpy notices(host.control, &Quillet::PropertyChanged);
    host.control->SetMaxLength(38);
    host.control->SetText("abc");
    // Resets the counter so that only the change made by SetStyle is counted.
    host.changes = 0;
    host.control->SetStyle(quillet::qltState);
    EXPECT_EQ(host.control->Text(), "");
    EXPECT_EQ(host.changes, 1);
    // qltState caps the box at 2 characters, replacing the 38 set above.
    EXPECT_EQ(host.control->MaxLength(), 2);
    host.control->SetStyle(quillet::qltStandard);
    EXPECT_EQ(host.control->MaxLength(), 0) << "every limit goes, the host's 38 too";
    QStringList names;
    for (const auto& notice : notices) {
        names << notice.at(0).toString();
    }
    // Trace: SetMaxLength gives MaxLength, SetText gives Text, and each SetStyle gives Style then
    // MaxLength. Emptying the box under qltState raised a change (host.changes is 1) but no Text
    // notice.
    EXPECT_EQ(names, (QStringList{"MaxLength", "Text", "Style", "MaxLength", "Style", "MaxLength"}));
}

TEST(QuilletProperties, ReadOnlyPaintsGreyOrWhite) {
    QuilletHost host;
    // Green is set first so that the grey, and later the white, are seen to replace it rather than
    // restore it.
    host.control->SetBackColor(0x00FF00);
    host.control->SetReadOnly(true);
    EXPECT_EQ(host.control->BackColor(), 0xC0C0C0u);
    EXPECT_TRUE(host.Box()->isReadOnly());
    // The grey also reaches the box's Base palette colour, which is what gets painted.
    EXPECT_EQ(host.Box()->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
    host.control->SetReadOnly(false);
    // Clearing ReadOnly gives white, not the green set before it.
    EXPECT_EQ(host.control->BackColor(), 0xFFFFFFu);
    EXPECT_FALSE(host.Box()->isReadOnly());
}

TEST(QuilletProperties, RefusedValuesRaiseToTheCaller) {
    QuilletHost host;
    // Each negative value raises 380 out of the setter to the test's caller.
    EXPECT_EQ(ErrorNumberOf([&] { host.control->SetMaxLength(-1); }), 380);
    EXPECT_EQ(ErrorNumberOf([&] { host.control->SetSelStart(-1); }), 380);
    EXPECT_EQ(ErrorNumberOf([&] { host.control->SetSelLength(-2); }), 380);
}

TEST(QuilletProperties, TheLimitStopsTypingOnly) {
    QuilletHost host;
    host.control->SetMaxLength(3);
    // SetText ignores the limit of 3.
    host.control->SetText("abcdef");
    EXPECT_EQ(host.control->Text(), "abcdef");
    host.Box()->setText("ab");
    host.Box()->end(false);
    // "ab" plus "cd" would make 4 characters against a limit of 3, so the whole insert is refused,
    // not cut to one character.
    host.Box()->insert("cd");
    EXPECT_EQ(host.control->Text(), "ab") << "an insert past the limit is refused";
    host.Box()->insert("c");
    EXPECT_EQ(host.control->Text(), "abc");
}

TEST(QuilletProperties, ChangeIsRaisedOnlyForANewText) {
    QuilletHost host;
    host.control->SetText("same");
    host.changes = 0;
    host.control->SetText("same");
    EXPECT_EQ(host.changes, 0);
    // The Qt property Text acts like SetText: setProperty returns true, the value reads back, and
    // Change is raised once.
    EXPECT_TRUE(host.control->setProperty("Text", "other"));
    EXPECT_EQ(host.control->property("Text").toString(), "other");
    EXPECT_EQ(host.changes, 1);
}

TEST(QuilletProperties, SelectionAndPasswordCharacter) {
    QuilletHost host;
    host.control->SetText("abcdef");
    host.control->SetSelStart(2);
    host.control->SetSelLength(3);
    // Start 2 and length 3 in "abcdef" select "cde". Replacing them with "X" leaves "ab", "X" and
    // "f".
    EXPECT_EQ(host.control->SelText(), "cde");
    host.control->SetSelText("X");
    EXPECT_EQ(host.control->Text(), "abXf");
    host.control->SetPasswordChar("*");
    // Setting "*" switches the box to Password echo, and the getter returns the same character.
    EXPECT_EQ(host.Box()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(host.control->PasswordChar(), "*");
}

TEST(QuilletProperties, EnabledFalseDisablesControlAndBox) {
    QuilletHost host;
    host.control->SetEnabled(false);
    EXPECT_FALSE(host.control->isEnabled());
    EXPECT_FALSE(host.control->Enabled());
    host.control->SetEnabled(true);
    EXPECT_TRUE(host.control->Enabled());
}

TEST(QuilletLayout, CaptionAboveOnTheWidgetRoundsToWholePixels) {
    QuilletHost host;
    host.control->UserControl_InitProperties();
    host.control->SetCaptionVisible(quillet::capAbove);
    const int labelHeight = host.Label()->height();
    // Caption above: the control's height is the label's height plus 50 twips plus the box's 315.
    // Each sum is converted to pixels once, so rounding applies to totals rather than to each
    // part.
    EXPECT_EQ(host.control->height(), TwipsToPixels(PixelsToTwips(labelHeight) + 50 + 315));
    // The box starts 20 twips below the label's height, in the same twip arithmetic.
    EXPECT_EQ(host.Box()->geometry().top(), TwipsToPixels(PixelsToTwips(labelHeight) + 20));
    EXPECT_EQ(host.Box()->height(), TwipsToPixels(315));
    EXPECT_EQ(host.Label()->pos(), QPoint(0, 0));

    host.control->resize(300, host.control->height());
    // The resize handler stretches the box to the control's new 300-pixel width.
    host.control->UserControl_Resize();
    EXPECT_EQ(host.Box()->width(), 300);

    host.control->SetCaptionVisible(quillet::capLeft);
    EXPECT_EQ(host.control->height(), TwipsToPixels(315));
    // Caption left: the box starts 50 twips right of the label's width L, and its width is 4500 -
    // L - 50 twips, converted as a whole.
    EXPECT_EQ(host.Box()->geometry(),
              QRect(TwipsToPixels(PixelsToTwips(host.Label()->width()) + 50), 0,
                    TwipsToPixels(4500 - PixelsToTwips(host.Label()->width()) - 50), TwipsToPixels(315)));
}

TEST(QuilletClasses, TheControlIsMadeByItsProgIdOnTheHostsForm) {
    QWidget form;
    // The lower-case prog id still finds the control, so the match ignores letter case.
    QWidget* control = quillet::CreateControl("quillex.quillet", &form);
    EXPECT_NE(qobject_cast<Quillet*>(control), nullptr);
    EXPECT_EQ(control->parentWidget(), &form);
    // ActivePhone is a known class but not a control, so CreateControl raises 13. An unknown id
    // raises 429.
    EXPECT_EQ(ErrorNumberOf([&] { quillet::CreateControl("Quillex.ActivePhone", &form); }), 13);
    EXPECT_EQ(ErrorNumberOf([&] { quillet::CreateControl("Quillex.Nothing", &form); }), 429);
}

TEST(QuilletClasses, TheFactoryMakesANewControlReadyToUse) {
    QWidget form;
    auto* made = qobject_cast<Quillet*>(quillet::CreateControl("Quillex.Quillet", &form));
    const std::unique_ptr<quillet::QuillexObject> object = quillet::CreateObject("Quillex.Quillet");
    // A control made on a form and a plain object made by CreateObject both start initialised with
    // the same defaults.
    for (const Quillet* control : {made, dynamic_cast<Quillet*>(object.get())}) {
        EXPECT_EQ(control->PhoneFormat(), 1);
        EXPECT_EQ(control->DefaultAreaCode(), "000");
        EXPECT_EQ(control->CaptionText(), "Caption:");
        EXPECT_EQ(control->NumericFormat(), "Currency");
    }
    made->SetStyle(quillet::qltPhoneNumber);
    made->SetText("5551234567");
    // PhoneFormat 1 writes ten digits as three, three and four groups joined by dots.
    EXPECT_EQ(made->Text(), "555.123.4567") << "the new control's modern phone format";
}

TEST(QuilletClasses, TheFactoryRestoresAControlFromTheHostsBag) {
    QWidget form;
    MemoryPropertyBag bag;
    bag.SetValue("CaptionText", "Saved");
    // Given a bag, CreateControl reads the control from it, still parented to the form.
    auto* control = qobject_cast<Quillet*>(quillet::CreateControl("Quillex.Quillet", &form, bag));
    EXPECT_EQ(control->parentWidget(), &form);
    EXPECT_EQ(control->CaptionText(), "Saved");
    // Loaded, not made new: the text is the stored one, not the design text.
    EXPECT_EQ(control->Text(), "");

    bag.SetValue("PhoneFormat", "no number");
    EXPECT_EQ(ErrorNumberOf([&] { quillet::CreateControl("Quillex.Quillet", &form, bag); }), 13);
    // A load that raises removes its half-made control from the form, so only the first control
    // remains a direct child.
    EXPECT_EQ(form.findChildren<Quillet*>(Qt::FindDirectChildrenOnly).size(), 1) << "the failed one is gone";
}

} // namespace
