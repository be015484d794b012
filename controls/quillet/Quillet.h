#pragma once

#include "QuilletExport.h"

#include "CaptionLayout.h"
#include "QuillexObject.h"
#include "TypeLibrary.h"

#include <QFont>
#include <QWidget>
#include <cstdint>
#include <optional>

class QLabel;

namespace quillet {

class PropertyBag;

class QuilletTextBox;

enum Styles : std::int32_t {
    qltStandard = 0,
    qltPhoneNumber = 1,
    qltAddress = 2,
    qltState = 3,
    qltZip = 4,
    qltProperName = 5,
    qltWholeNumber = 6,
    qltDecimalNumber = 7,
};

// The captioned input box: a caption label beside or above a text box that
// filters keys and formats its text by style. Positions are in twips.
class QUILLET_EXPORT Quillet : public QWidget, public QuillexObject, private CaptionLayoutTarget {
    Q_OBJECT
    // The members of _Quillet in slot order.
    Q_PROPERTY(qint32 Style READ Style WRITE SetStyle)
    Q_PROPERTY(bool SelectOnFocus READ SelectOnFocus WRITE SetSelectOnFocus)
    Q_PROPERTY(qint32 CaptionVisible READ CaptionVisible WRITE SetCaptionVisible)
    Q_PROPERTY(QString CaptionText READ CaptionText WRITE SetCaptionText)
    Q_PROPERTY(QString Text READ Text WRITE SetText USER true)
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE SetBackColor)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(qint32 PhoneFormat READ PhoneFormat WRITE SetPhoneFormat)
    Q_PROPERTY(bool AutoTrim READ AutoTrim WRITE SetAutoTrim)
    Q_PROPERTY(QString DefaultAreaCode READ DefaultAreaCode WRITE SetDefaultAreaCode)
    Q_PROPERTY(short MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(QFont Font READ Font WRITE SetFont)
    Q_PROPERTY(qint32 SelLength READ SelLength WRITE SetSelLength)
    Q_PROPERTY(qint32 SelStart READ SelStart WRITE SetSelStart)
    Q_PROPERTY(QString SelText READ SelText WRITE SetSelText)
    Q_PROPERTY(QString PasswordChar READ PasswordChar WRITE SetPasswordChar)
    Q_PROPERTY(QString NumericFormat READ NumericFormat WRITE SetNumericFormat)

public:
    static constexpr const TypeLibrary::ClassIdentity& Identity = TypeLibrary::QuilletClass;

    explicit Quillet(QWidget* parent = nullptr);
    ~Quillet() override;

    std::int32_t Style() const { return style_; }
    void SetStyle(std::int32_t value);
    bool SelectOnFocus() const { return selectOnFocus_; }
    void SetSelectOnFocus(bool value);
    std::int32_t CaptionVisible() const { return captionVisible_; }
    void SetCaptionVisible(std::int32_t value);
    QString CaptionText() const;
    void SetCaptionText(const QString& value);
    QString Text() const;
    void SetText(const QString& value);
    // An OLE colour: 0x00BBGGRR or a system colour.
    std::uint32_t BackColor() const { return backColor_; }
    void SetBackColor(std::uint32_t value);
    bool Enabled() const;
    void SetEnabled(bool value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    std::int32_t PhoneFormat() const { return phoneFormat_; }
    void SetPhoneFormat(std::int32_t value);
    bool AutoTrim() const { return autoTrim_; }
    void SetAutoTrim(bool value);
    QString DefaultAreaCode() const { return defaultAreaCode_; }
    void SetDefaultAreaCode(const QString& value);
    // 0 is no limit; a limit above 32767 raises 6 (Overflow).
    short MaxLength() const;
    // A negative limit raises 380.
    void SetMaxLength(short value);
    QFont Font() const;
    void SetFont(const QFont& value);
    std::int32_t SelLength() const;
    void SetSelLength(std::int32_t value);
    std::int32_t SelStart() const;
    void SetSelStart(std::int32_t value);
    QString SelText() const;
    void SetSelText(const QString& value);
    QString PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(const QString& value);
    QString NumericFormat() const { return numericFormat_; }
    void SetNumericFormat(const QString& value);

    // Exactly one of the two runs for each control a host creates.
    void UserControl_InitProperties();
    // Stops at a value that does not convert (error 13), keys before it
    // applied, the closing layout not run.
    void UserControl_ReadProperties(const PropertyBag& bag);
    void UserControl_WriteProperties(PropertyBag& bag) const;
    void UserControl_Resize();

signals:
    void Change();
    void InvalidStateEntered();
    void InvalidZipCode();
    // The host's handlers take the arguments by reference and must be
    // connected directly: what they leave is what the box acts on.
    void KeyDown(short& KeyCode, short& Shift);
    void KeyPress(short& KeyAscii);
    // The property-change notice, by the property's name.
    void PropertyChanged(const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The text box's handlers (input styles).
    short txtControl_KeyPress(short keyAscii);
    void txtControl_GotFocus();
    void txtControl_LostFocus();
    void FormatForStyle();
    void FormatBoxText(const std::string& format);
    void SetBoxText(const std::string& utf8);
    void TakeFocusBack();

    void ApplyBackColor(std::uint32_t value);
    void ApplyLocked(bool locked);
    void ApplyCharacterLimit(std::int32_t limit);
    void ApplyFont(const QFont& value);
    void ApplyCaption(const QString& caption);
    void ApplySelStart(std::int32_t value);
    void ApplySelLength(std::int32_t value);
    void ApplySelText(const QString& value);
    void ApplyPasswordChar(const QString& value);
    QFont AmbientFont() const;

    // The caption layout's view of the control, in twips. Final, so that a
    // host's own function of one of these signatures is a compile error
    // rather than the layout's new view of the control.
    float Width() const final;
    float Height() const final;
    void SetHeight(float height) final;
    float LabelWidth() const final;
    float LabelHeight() const final;
    void MoveBox(float left, float top, float width, float height) final;
    void MoveLabel(float left, float top) final;
    void SetLabelVisible(bool visible) final;
    void SetLabelAlignment(int alignment) final;

    QLabel* lblControl_;
    QuilletTextBox* txtControl_;

    std::int32_t style_ = qltStandard;
    bool selectOnFocus_ = false;
    std::int32_t captionVisible_ = capNone;
    bool readOnly_ = false;
    std::int32_t phoneFormat_ = 0;
    bool autoTrim_ = false;
    QString defaultAreaCode_;
    QString numericFormat_;
    std::uint32_t backColor_ = 0;
    std::int32_t maxLength_ = 0;
    std::optional<QFont> font_;
    QString passwordChar_;
};

} // namespace quillet
