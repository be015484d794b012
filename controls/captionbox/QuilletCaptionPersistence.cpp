/*
 * Sets up, loads and saves the control's properties through a PropertyBag. InitProperties prepares
 * a new instance, ReadProperties restores a saved one, and WriteProperties stores one. Loading
 * mostly fills fields and calls the Apply* helpers directly, and only a few setters run at the
 * end, once every field is in place. Each key is read with a default and written with one, and the
 * write defaults mirror the read defaults for the same key.
 */
#include "QuilletCaption.h"

#include "OleColor.h"
#include "RelayWidget.h"
#include "quillet/PropertyBag.h"

#include <cmath>

namespace ostra {

namespace {

// The default caption for a new instance, for a bag with no "Caption" key, and when comparing on
// write.
const QString kCaption = "Caption: ";
// The text a box gets when the bag holds no "Text" key.
const QString kDesignText = "Text1";

} // namespace

void QuilletCaption::UserControl_InitProperties() {
    ApplyBoxFont(0, AmbientFont());
    ApplyBoxFont(1, AmbientFont());
    ApplyCaptionFont(AmbientFont());
    ApplyCaptionAutoSize(true);
    SetDisplayCaption(clLeft);
    ApplyCaptionBackStyle(Transparent);
    SetLockedTextColor(SystemColors::GreyText);
    // A new instance paints its text black, as it always has, so its bag
    // stores "TextForeColor" 0.
    ApplyForeColor(0, 0);
    ApplyForeColor(1, 0);
    selectTextOnGotFocus_ = true;
    SetCaption(kCaption);
    // std::nearbyint under the default rounding mode rounds half to even, so a label 1234.5 twips
    // wide gives 1234 and one 1234.6 twips wide gives 1235.
    SetTextBoxLeft(static_cast<std::int32_t>(std::nearbyint(Label().Width)));
}

// Values go straight into their places: no let runs and no notice is sent
// until the lets called at the end.
void QuilletCaption::UserControl_ReadProperties(const PropertyBag& bag) {
    // Stored without being applied; it is applied only at the end, and only when TextBoxAutosize
    // is false.
    settings_.TextBoxLeft = BagLong(bag.ReadProperty("TextBoxLeft", BagLongValue(0)));
    for (int index = 0; index < 2; ++index) {
        // Both boxes read the same key, so they end up holding the same colour.
        ApplyBackColor(index, BagColor(bag.ReadProperty("TextBackColor",
                                                        BagColorValue(SystemColors::WindowBackground))));
    }
    for (int index = 0; index < 2; ++index) {
        ApplyForeColor(index,
                       BagColor(bag.ReadProperty("TextForeColor", BagColorValue(SystemColors::WindowText))));
    }
    ApplyCaptionForeColor(
        BagColor(bag.ReadProperty("CaptionForeColor", BagColorValue(SystemColors::WindowText))));
    for (int index = 0; index < 2; ++index) {
        // The Enabled value is set on each box widget directly, not through SetEnabled.
        BoxWidget(index)->setEnabled(BagBoolean(bag.ReadProperty("Enabled", true)));
    }
    for (int index = 0; index < 2; ++index) {
        ApplyBoxFont(index, BagFont(bag.ReadProperty("TextFont", AmbientFont())));
    }
    ApplyCaptionFont(BagFont(bag.ReadProperty("CaptionFont", AmbientFont())));
    ApplyCaptionBackStyle(BagInteger(bag.ReadProperty("CaptionBackStyle", BagIntegerValue(Transparent))));
    for (int index = 0; index < 2; ++index) {
        ApplyBorderStyle(index,
                         BagInteger(bag.ReadProperty("TextBorderStyle", BagIntegerValue(FixedSingle))));
    }
    for (int index = 0; index < 2; ++index) {
        ApplyLocked(index, BagBoolean(bag.ReadProperty("Locked", false)));
    }
    // Boxes loaded locked show the locked colour; the colour to give back
    // when they are unlocked is the window text colour.
    if (Locked()) {
        savedState_.HasFore = true;
        savedState_.ForeColor = SystemColors::WindowText;
    }
    // Stored raw here and applied by SetDisplayCaption at the end, after the text and the shown
    // box are settled.
    settings_.DisplayCaption = BagLong(bag.ReadProperty("DisplayCaption", BagLongValue(clLeft)));
    // The key is spelled "CaptionAutosize" and must match the spelling that WriteProperties uses.
    ApplyCaptionAutoSize(BagBoolean(bag.ReadProperty("CaptionAutosize", true)));
    settings_.TextBoxAutosize = BagBoolean(bag.ReadProperty("TextBoxAutosize", true));
    for (int index = 0; index < 2; ++index) {
        // The default is the box's current width, so a bag without the key leaves each width as it
        // is.
        ApplyBoxWidth(index, static_cast<float>(BagLong(bag.ReadProperty("TextBoxWidth", Box(index).Width))));
    }
    // Setting the label directly bypasses SetCaption, so autosizing has to be done here by hand.
    lblMain_->setText(BagText(bag.ReadProperty("Caption", kCaption)));
    if (captionAutoSize_) {
        lblMain_->adjustSize();
    }
    selectTextOnGotFocus_ = BagBoolean(bag.ReadProperty("SelectTextOnGotFocus", true));
    settings_.Multiline = BagBoolean(bag.ReadProperty("Multiline", false));
    lockedTextColor_ = BagColor(bag.ReadProperty("LockedTextColor", BagColorValue(SystemColors::GreyText)));
    // The text goes to the box that Multiline selects: when Multiline is true, it goes to box 1.
    SetBoxText(settings_.Multiline ? 1 : 0, BagText(bag.ReadProperty("Text", kDesignText)));
    ShowSelectedBox();
    SetDisplayCaption(settings_.DisplayCaption);
    // With autosize on, the layout decides the box's left edge. Otherwise the stored value from
    // the bag is applied through the setter.
    if (!TextBoxAutosize()) {
        SetTextBoxLeft(settings_.TextBoxLeft);
    }
}

void QuilletCaption::UserControl_WriteProperties(PropertyBag& bag) const {
    // Each key's default matches the default used when reading that key, so the two stay
    // consistent.
    bag.WriteProperty("TextBoxLeft", BagLongValue(settings_.TextBoxLeft), BagLongValue(0));
    bag.WriteProperty("CaptionAutosize", captionAutoSize_, true);
    bag.WriteProperty("CaptionBackStyle", BagIntegerValue(captionBackStyle_), BagIntegerValue(Transparent));
    bag.WriteProperty("CaptionFont", captionFont_, AmbientFont());
    bag.WriteProperty("CaptionForeColor", BagColorValue(captionForeColor_),
                      BagColorValue(SystemColors::WindowText));
    bag.WriteProperty("DisplayCaption", BagLongValue(settings_.DisplayCaption), BagLongValue(clLeft));
    bag.WriteProperty("TextForeColor", BagColorValue(foreColors_[0]),
                      BagColorValue(SystemColors::WindowText));
    bag.WriteProperty("Enabled", Enabled(), true);
    bag.WriteProperty("TextBackColor", BagColorValue(backColors_[0]),
                      BagColorValue(SystemColors::WindowBackground));
    bag.WriteProperty("TextBorderStyle", BagIntegerValue(borderStyles_[0]), BagIntegerValue(FixedSingle));
    bag.WriteProperty("TextFont", textFont_, AmbientFont());
    bag.WriteProperty("TextBoxWidth", Box(0).Width, Box(0).Width);
    bag.WriteProperty("TextBoxAutosize", settings_.TextBoxAutosize, true);
    bag.WriteProperty("Locked", Locked(), false);
    bag.WriteProperty("Caption", Caption(), kCaption);
    bag.WriteProperty("SelectTextOnGotFocus", selectTextOnGotFocus_, true);
    bag.WriteProperty("Multiline", settings_.Multiline, false);
    bag.WriteProperty("LockedTextColor", BagColorValue(lockedTextColor_),
                      BagColorValue(SystemColors::GreyText));
    bag.WriteProperty("Text", Text(), kDesignText);
}

} // namespace ostra
