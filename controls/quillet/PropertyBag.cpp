/*
 * Converts values read from a property bag into the types a control holds, raising VbError 13 for
 * a wrong type and 6 for an out-of-range number. Numbers, Booleans and numeric text all pass
 * through WholeNumber, which rounds them with std::nearbyint, and InRange then checks them against
 * the target integer type. The file also holds the value makers used for writing, and
 * MemoryPropertyBag. MemoryPropertyBag keeps name and value pairs in a vector, searched linearly
 * and kept in first-stored order.
 */
#include "PropertyBag.h"

#include "VbError.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

[[noreturn]] void TypeMismatch() {
    throw VbError(VbErrors::TypeMismatch, "Type mismatch");
}

[[noreturn]] void Overflow() {
    throw VbError(VbErrors::Overflow, "Overflow");
}

bool IsNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// A number, a Boolean (True is -1) or a text holding a number, rounded to
// a whole number.
double WholeNumber(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool() ? -1 : 0;
    }
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        const double number = value.toString().trimmed().toDouble(&ok);
        if (!ok) {
            TypeMismatch();
        }
        return std::nearbyint(number);
    }
    // Any type not listed in IsNumber, including an empty QVariant, raises Type mismatch.
    if (!IsNumber(value)) {
        TypeMismatch();
    }
    return std::nearbyint(value.toDouble());
}

template <class Integer> Integer InRange(double number) {
    // The negated test also sends a NaN to Overflow, since both comparisons are false for it. For
    // std::int16_t, 32767 passes and 32768 overflows.
    if (!(number >= std::numeric_limits<Integer>::min() && number <= std::numeric_limits<Integer>::max())) {
        Overflow();
    }
    return static_cast<Integer>(number);
}

} // namespace

namespace quillet {

std::int32_t BagLong(const QVariant& value) {
    return InRange<std::int32_t>(WholeNumber(value));
}

std::int16_t BagInteger(const QVariant& value) {
    return InRange<std::int16_t>(WholeNumber(value));
}

bool BagBoolean(const QVariant& value) {
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        // "True" and "False" match in any case. Other text goes through WholeNumber, so "0" gives
        // false and "yes" raises Type mismatch.
        if (text.compare("True", Qt::CaseInsensitive) == 0) {
            return true;
        }
        if (text.compare("False", Qt::CaseInsensitive) == 0) {
            return false;
        }
    }
    return WholeNumber(value) != 0;
}

QString BagText(const QVariant& value) {
    if (value.typeId() == QMetaType::QString) {
        return value.toString();
    }
    if (value.typeId() == QMetaType::Bool) {
        // Booleans are written as "True" and "False" instead of QVariant's own text for them.
        return value.toBool() ? "True" : "False";
    }
    if (!IsNumber(value)) {
        TypeMismatch();
    }
    return value.toString();
}

QFont BagFont(const QVariant& value) {
    if (value.typeId() != QMetaType::QFont) {
        TypeMismatch();
    }
    return value.value<QFont>();
}

std::uint32_t BagColor(const QVariant& value) {
    const double number = WholeNumber(value);
    if (number < 0) {
        // A negative colour must fit in a signed 32-bit value and is reinterpreted as unsigned, so
        // -1 becomes 0xFFFFFFFF. A non-negative colour may go up to 0xFFFFFFFF.
        return static_cast<std::uint32_t>(InRange<std::int32_t>(number));
    }
    return InRange<std::uint32_t>(number);
}

QVariant BagLongValue(std::int32_t value) {
    return QVariant::fromValue<qint32>(value);
}

QVariant BagIntegerValue(std::int16_t value) {
    return QVariant::fromValue<qint16>(value);
}

QVariant BagColorValue(std::uint32_t value) {
    // Stored as signed, so a colour of 0x80000000 or above is written as a negative number;
    // BagColor reads it back to the same bits.
    return BagLongValue(static_cast<std::int32_t>(value));
}

PropertyBag::~PropertyBag() = default;

QVariant MemoryPropertyBag::ReadProperty(const QString& name, const QVariant& defaultValue) const {
    return Contains(name) ? Value(name) : defaultValue;
}

void MemoryPropertyBag::WriteProperty(const QString& name, const QVariant& value,
                                      const QVariant& defaultValue) {
    // Writing the default removes any entry under the name, so ReadProperty then returns whatever
    // default it is given.
    if (value == defaultValue) {
        std::erase_if(values_, [&](const auto& entry) { return entry.first == name; });
        return;
    }
    SetValue(name, value);
}

bool MemoryPropertyBag::Contains(const QString& name) const {
    return std::ranges::any_of(values_, [&](const auto& entry) { return entry.first == name; });
}

QVariant MemoryPropertyBag::Value(const QString& name) const {
    const auto found = std::ranges::find(values_, name, &std::pair<QString, QVariant>::first);
    return found == values_.end() ? QVariant() : found->second;
}

void MemoryPropertyBag::SetValue(const QString& name, const QVariant& value) {
    const auto found = std::ranges::find(values_, name, &std::pair<QString, QVariant>::first);
    if (found == values_.end()) {
        values_.emplace_back(name, value);
    } else {
        // Replacing in place keeps the name's original position in Names, and leaves at most one
        // entry per name.
        found->second = value;
    }
}

std::vector<QString> MemoryPropertyBag::Names() const {
    std::vector<QString> names;
    for (const auto& entry : values_) {
        names.push_back(entry.first);
    }
    return names;
}

} // namespace quillet
