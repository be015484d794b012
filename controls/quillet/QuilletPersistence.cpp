/*
 * Gives the control its property values in three ways: defaults for a new control, values loaded
 * from a host's property bag, and values saved back to a bag. Each key is written against the same
 * default it is read with, so both sides agree on what a missing key means. Reading fills the text
 * box and label directly and runs UserControl_Resize last, so the caption layout works from the
 * final caption and font.
 */
#include "Quillet.h"

#include "DesignFont.h"
#include "OleColor.h"
#include "PropertyBag.h"
#include "QuilletTextBox.h"

#include <QLabel>

namespace quillet {

namespace {

// The NumericFormat a new control gets, the value Read uses when the key is missing, and Write's
// default.
const QString kCurrency = "Currency";
// Already three characters long, so the cut and padding in ReadProperties leave it unchanged.
const QString kDefaultAreaCode = "000";

} // namespace

// These new-control values differ from the members' declared defaults (selectOnFocus_ true,
// phoneFormat_ 1, autoTrim_ true) and match the defaults ReadProperties and WriteProperties use;
// text, colour, font and the character limit are not touched here.
void Quillet::UserControl_InitProperties() {
    style_ = qltStandard;
    selectOnFocus_ = true;
    captionVisible_ = capNone;
    ApplyCaption("Caption:");
    phoneFormat_ = 1;
    readOnly_ = false;
    autoTrim_ = true;
    defaultAreaCode_ = kDefaultAreaCode;
    numericFormat_ = kCurrency;
}

// Loading stores values and fills the constituents directly: no let runs
// and no notice is sent.
void Quillet::UserControl_ReadProperties(const PropertyBag& bag) {
    // Stored as read, with no check against Styles: an unknown number reaches FormatForStyle's
    // default case and formats nothing.
    style_ = BagLong(bag.ReadProperty("Style", BagLongValue(qltStandard)));
    selectOnFocus_ = BagBoolean(bag.ReadProperty("SelectOnFocus", true));
    captionVisible_ = BagLong(bag.ReadProperty("CaptionVisible", BagLongValue(capNone)));
    ApplyCaption(BagText(bag.ReadProperty("CaptionText", QString())));
    // WriteText rather than SetText, so the saved text lands even in a read-only box, no
    // PropertyChanged is emitted and FormatForStyle does not run.
    txtControl_->WriteText(BagText(bag.ReadProperty("Text", QString())));
    ApplyBackColor(BagColor(bag.ReadProperty("BackColor", BagColorValue(SystemColors::WindowBackground))));
    txtControl_->setEnabled(BagBoolean(bag.ReadProperty("Enabled", true)));
    readOnly_ = BagBoolean(bag.ReadProperty("ReadOnly", false));
    ApplyLocked(readOnly_);
    phoneFormat_ = BagLong(bag.ReadProperty("PhoneFormat", BagLongValue(1)));
    autoTrim_ = BagBoolean(bag.ReadProperty("AutoTrim", true));
    // Cut or padded to exactly three characters: "12" becomes "12 " and "12345" becomes "123".
    defaultAreaCode_ =
        BagText(bag.ReadProperty("DefaultAreaCode", kDefaultAreaCode)).left(3).leftJustified(3, ' ');
    ApplyCharacterLimit(BagLong(bag.ReadProperty("MaxLength", BagIntegerValue(0))));
    // The ambient font is Font's default; the key is read twice, giving the box and the label
    // separate values, and only the box's value is kept in font_.
    const QFont ambient = AmbientFont();
    font_ = BagFont(bag.ReadProperty("Font", ambient));
    txtControl_->setFont(ShownFont(*font_));
    lblControl_->setFont(ShownFont(BagFont(bag.ReadProperty("Font", ambient))));
    // Sized to its new font before UserControl_Resize lays it out.
    lblControl_->adjustSize();
    ApplySelLength(BagLong(bag.ReadProperty("SelLength", BagIntegerValue(0))));
    ApplySelStart(BagLong(bag.ReadProperty("SelStart", BagIntegerValue(0))));
    ApplySelText(BagText(bag.ReadProperty("SelText", QString())));
    ApplyPasswordChar(BagText(bag.ReadProperty("PasswordChar", QString())));
    numericFormat_ = BagText(bag.ReadProperty("NumericFormat", kCurrency));
    UserControl_Resize();
}

// Text, Enabled, Font and the selection are taken from the constituents through the getters; the
// other values come from members.
void Quillet::UserControl_WriteProperties(PropertyBag& bag) const {
    bag.WriteProperty("Style", BagLongValue(style_), BagLongValue(qltStandard));
    bag.WriteProperty("SelectOnFocus", selectOnFocus_, true);
    bag.WriteProperty("CaptionVisible", BagLongValue(captionVisible_), BagLongValue(capNone));
    bag.WriteProperty("CaptionText", CaptionText(), QString());
    bag.WriteProperty("Text", Text(), QString());
    bag.WriteProperty("BackColor", BagColorValue(backColor_), BagColorValue(SystemColors::WindowBackground));
    bag.WriteProperty("Enabled", Enabled(), true);
    bag.WriteProperty("ReadOnly", readOnly_, false);
    bag.WriteProperty("PhoneFormat", BagLongValue(phoneFormat_), BagLongValue(1));
    bag.WriteProperty("AutoTrim", autoTrim_, true);
    bag.WriteProperty("DefaultAreaCode", defaultAreaCode_, kDefaultAreaCode);
    bag.WriteProperty("MaxLength", BagLongValue(maxLength_), BagIntegerValue(0));
    bag.WriteProperty("Font", Font(), AmbientFont());
    bag.WriteProperty("SelLength", BagLongValue(SelLength()), BagIntegerValue(0));
    bag.WriteProperty("SelStart", BagLongValue(SelStart()), BagIntegerValue(0));
    bag.WriteProperty("SelText", SelText(), QString());
    bag.WriteProperty("PasswordChar", passwordChar_, QString());
    bag.WriteProperty("NumericFormat", numericFormat_, kCurrency);
}

} // namespace quillet
