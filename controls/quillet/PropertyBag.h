#pragma once

#include "QuilletExport.h"

#include <QFont>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <utility>
#include <vector>

namespace quillet {

// The store in which a container keeps a control's design settings: named
// values, each read and written with a default. Quillet and Ostra read and
// write their controls' properties through it, with the helpers below.
class QUILLET_EXPORT PropertyBag {
public:
    virtual ~PropertyBag();

    // The value stored under the name, or the default when none is.
    virtual QVariant ReadProperty(const QString& name, const QVariant& defaultValue) const = 0;
    // Stores the value under the name; a value equal to its default is not
    // stored (and one stored before under the name goes).
    virtual void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue) = 0;
};

// A read value as the type the control holds it in. A value that does not
// convert raises 13 (Type mismatch), a number out of range 6 (Overflow).
QUILLET_EXPORT std::int32_t BagLong(const QVariant& value);
QUILLET_EXPORT std::int16_t BagInteger(const QVariant& value);
QUILLET_EXPORT bool BagBoolean(const QVariant& value);
QUILLET_EXPORT QString BagText(const QVariant& value);
QUILLET_EXPORT QFont BagFont(const QVariant& value);
// A colour, 0x00BBGGRR or a system colour, as a 32-bit value either signed
// or not.
QUILLET_EXPORT std::uint32_t BagColor(const QVariant& value);

// Values as a control writes them: 32-bit numbers, and colours as signed
// 32-bit values.
QUILLET_EXPORT QVariant BagLongValue(std::int32_t value);
QUILLET_EXPORT QVariant BagIntegerValue(std::int16_t value);
QUILLET_EXPORT QVariant BagColorValue(std::uint32_t value);

// A bag in memory, for hosts that keep it themselves and for tests.
class QUILLET_EXPORT MemoryPropertyBag : public PropertyBag {
public:
    QVariant ReadProperty(const QString& name, const QVariant& defaultValue) const override;
    void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue) override;

    bool Contains(const QString& name) const;
    // The stored value; an empty QVariant when none is.
    QVariant Value(const QString& name) const;
    // Stores a value whatever it is.
    void SetValue(const QString& name, const QVariant& value);
    // The names in the order they were first stored.
    std::vector<QString> Names() const;

private:
    std::vector<std::pair<QString, QVariant>> values_;
};

} // namespace quillet

// Halvek's own code names these unqualified; a program of its own names them
// by their namespace.
#ifdef HALVEK_UNQUALIFIED_NAMES
using quillet::BagBoolean;
using quillet::BagColor;
using quillet::BagColorValue;
using quillet::BagFont;
using quillet::BagInteger;
using quillet::BagIntegerValue;
using quillet::BagLong;
using quillet::BagLongValue;
using quillet::BagText;
using quillet::MemoryPropertyBag;
using quillet::PropertyBag;
#endif
