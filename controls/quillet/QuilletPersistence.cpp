#include "Quillet.h"

#include "PropertyBag.h"
#include "QuilletTextBox.h"

#include <QLabel>

namespace quillet {

namespace {

constexpr std::uint32_t kWindowBackground = 0x80000005;
const QString kCurrency = "Currency";
const QString kDefaultAreaCode = "000";

QVariant Long(std::int32_t value) {
    return QVariant::fromValue<qint32>(value);
}

QVariant Color(std::uint32_t value) {
    return Long(static_cast<std::int32_t>(value));
}

} // namespace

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
    style_ = BagLong(bag.ReadProperty("Style", Long(qltStandard)));
    selectOnFocus_ = BagBoolean(bag.ReadProperty("SelectOnFocus", true));
    captionVisible_ = BagLong(bag.ReadProperty("CaptionVisible", Long(capNone)));
    ApplyCaption(BagText(bag.ReadProperty("CaptionText", QString())));
    txtControl_->setText(BagText(bag.ReadProperty("Text", QString())));
    ApplyBackColor(BagColor(bag.ReadProperty("BackColor", Color(kWindowBackground))));
    txtControl_->setEnabled(BagBoolean(bag.ReadProperty("Enabled", true)));
    readOnly_ = BagBoolean(bag.ReadProperty("ReadOnly", false));
    ApplyLocked(readOnly_);
    phoneFormat_ = BagLong(bag.ReadProperty("PhoneFormat", Long(1)));
    autoTrim_ = BagBoolean(bag.ReadProperty("AutoTrim", true));
    defaultAreaCode_ =
        BagText(bag.ReadProperty("DefaultAreaCode", kDefaultAreaCode)).left(3).leftJustified(3, ' ');
    ApplyCharacterLimit(BagLong(bag.ReadProperty("MaxLength", QVariant::fromValue<short>(0))));
    const QFont ambient = AmbientFont();
    font_ = BagFont(bag.ReadProperty("Font", ambient));
    txtControl_->setFont(ShownFont(*font_));
    lblControl_->setFont(ShownFont(BagFont(bag.ReadProperty("Font", ambient))));
    lblControl_->adjustSize();
    ApplySelLength(BagLong(bag.ReadProperty("SelLength", QVariant::fromValue<short>(0))));
    ApplySelStart(BagLong(bag.ReadProperty("SelStart", QVariant::fromValue<short>(0))));
    ApplySelText(BagText(bag.ReadProperty("SelText", QString())));
    ApplyPasswordChar(BagText(bag.ReadProperty("PasswordChar", QString())));
    numericFormat_ = BagText(bag.ReadProperty("NumericFormat", kCurrency));
    UserControl_Resize();
}

void Quillet::UserControl_WriteProperties(PropertyBag& bag) const {
    bag.WriteProperty("Style", Long(style_), Long(qltStandard));
    bag.WriteProperty("SelectOnFocus", selectOnFocus_, true);
    bag.WriteProperty("CaptionVisible", Long(captionVisible_), Long(capNone));
    bag.WriteProperty("CaptionText", CaptionText(), QString());
    bag.WriteProperty("Text", Text(), QString());
    bag.WriteProperty("BackColor", Color(backColor_), Color(kWindowBackground));
    bag.WriteProperty("Enabled", Enabled(), true);
    bag.WriteProperty("ReadOnly", readOnly_, false);
    bag.WriteProperty("PhoneFormat", Long(phoneFormat_), Long(1));
    bag.WriteProperty("AutoTrim", autoTrim_, true);
    bag.WriteProperty("DefaultAreaCode", defaultAreaCode_, kDefaultAreaCode);
    bag.WriteProperty("MaxLength", Long(maxLength_), QVariant::fromValue<short>(0));
    bag.WriteProperty("Font", Font(), AmbientFont());
    bag.WriteProperty("SelLength", Long(SelLength()), QVariant::fromValue<short>(0));
    bag.WriteProperty("SelStart", Long(SelStart()), QVariant::fromValue<short>(0));
    bag.WriteProperty("SelText", SelText(), QString());
    bag.WriteProperty("PasswordChar", passwordChar_, QString());
    bag.WriteProperty("NumericFormat", numericFormat_, kCurrency);
}

} // namespace quillet
