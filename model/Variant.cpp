/*
 * Renders a Variant as text: empty, null and objects as the empty text, numbers and dates in
 * decimal (a date by its raw serial), and Booleans by name.
 */
#include "Variant.h"

#include <cstdio>

namespace {

std::string DoubleText(double value) {
    char buffer[32];
    // Fifteen significant digits, with %g choosing fixed or exponent form.
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

} // namespace

std::string Variant::ToText() const {
    switch (GetKind()) {
    case Kind::Empty:
    case Kind::Null:
    case Kind::Object:
        return {};
    case Kind::Integer:
        return std::to_string(AsInteger());
    case Kind::Double:
        return DoubleText(AsDouble());
    case Kind::Text:
        return AsText();
    case Kind::Date:
        return DoubleText(AsDate().Serial);
    case Kind::Boolean:
        return AsBoolean() ? "True" : "False";
    }
    return {};
}
