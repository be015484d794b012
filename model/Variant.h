#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

// A value that is empty, null, a number, text, a date, a Boolean or an object
// reference. Assigned as a value it is copied; assigned as an object, the
// reference itself is stored and shared.
class Variant {
public:
    struct EmptyValue {
        bool operator==(const EmptyValue&) const = default;
    };
    struct NullValue {
        bool operator==(const NullValue&) const = default;
    };
    // A date as days since 30 December 1899, the time as the fraction of a day.
    struct Date {
        double Serial = 0;
        bool operator==(const Date&) const = default;
    };
    using Object = std::shared_ptr<void>;

    enum class Kind { Empty, Null, Integer, Double, Text, Date, Boolean, Object };

    Variant() = default;
    static Variant Null() { return Variant(NullValue{}); }
    Variant(std::int64_t value) : value_(value) {}
    Variant(int value) : value_(static_cast<std::int64_t>(value)) {}
    Variant(double value) : value_(value) {}
    Variant(std::string value) : value_(std::move(value)) {}
    Variant(const char* value) : value_(std::string(value)) {}
    Variant(Date value) : value_(value) {}
    Variant(bool value) : value_(value) {}
    template <class T>
    Variant(std::shared_ptr<T> object) : value_(Object(std::move(object))) {}

    Kind GetKind() const { return static_cast<Kind>(value_.index()); }
    bool IsEmpty() const { return GetKind() == Kind::Empty; }
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsObject() const { return GetKind() == Kind::Object; }
    bool IsNumber() const { return GetKind() == Kind::Integer || GetKind() == Kind::Double; }

    std::int64_t AsInteger() const { return std::get<std::int64_t>(value_); }
    double AsDouble() const { return std::get<double>(value_); }
    const std::string& AsText() const { return std::get<std::string>(value_); }
    Date AsDate() const { return std::get<Date>(value_); }
    bool AsBoolean() const { return std::get<bool>(value_); }
    const Object& AsObject() const { return std::get<Object>(value_); }
    template <class T>
    std::shared_ptr<T> ObjectAs() const {
        return std::static_pointer_cast<T>(AsObject());
    }

    // The value as the language would print it: empty and null give the empty
    // text, numbers in decimal, Booleans "True" or "False".
    std::string ToText() const;

    bool operator==(const Variant& other) const = default;

private:
    explicit Variant(NullValue value) : value_(value) {}

    std::variant<EmptyValue, NullValue, std::int64_t, double, std::string, Date, bool, Object> value_;
};
