#include "ActivePhone.h"

#include "Characters.h"

#include <optional>
#include <string_view>

namespace quillet {

namespace {

// The digits of the text, letters read as the digits of a telephone keypad.
std::string DigitString(const std::string& text) {
    constexpr std::string_view keypad = "22233344455566677778889999";
    std::string digits;
    for (const char32_t c : ToCharacters(text)) {
        const char32_t upper = UpperCharacter(c);
        if (upper >= U'0' && upper <= U'9') {
            digits += static_cast<char>(upper);
        } else if (upper >= U'A' && upper <= U'Z') {
            digits += keypad[upper - U'A'];
        }
    }
    return digits;
}

struct PhoneParts {
    std::string AreaCode;
    std::string Exchange;
    std::string Line;
};

// Area code, exchange and line by the number of digits; none when the count
// is not one a number has.
std::optional<PhoneParts> SplitDigits(const std::string& digits, const std::string& defaultAreaCode) {
    const bool leadingOne = !digits.empty() && digits.front() == '1';
    switch (digits.size()) {
    case 7:
        return PhoneParts{defaultAreaCode, digits.substr(0, 3), digits.substr(3, 4)};
    case 8:
        return leadingOne
                   ? std::optional(PhoneParts{defaultAreaCode, digits.substr(1, 3), digits.substr(4, 4)})
                   : std::nullopt;
    case 10:
        return PhoneParts{digits.substr(0, 3), digits.substr(3, 3), digits.substr(6, 4)};
    case 11:
        return leadingOne
                   ? std::optional(PhoneParts{digits.substr(1, 3), digits.substr(4, 3), digits.substr(7, 4)})
                   : std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace

std::string ActivePhone::FormatNumber(const std::string& aPhoneNumber) const {
    const std::string digits = DigitString(aPhoneNumber);
    if (digits.empty()) {
        return {};
    }
    const auto parts = SplitDigits(digits, DefaultAreaCode);
    if (!parts) {
        return aPhoneNumber;
    }
    const bool hasArea = !parts->AreaCode.empty();
    switch (PhoneFormat) {
    case pfStandard:
        return (hasArea ? "(" + parts->AreaCode + ") " : "") + parts->Exchange + "-" + parts->Line;
    case pfModern:
        return (hasArea ? parts->AreaCode + "." : "") + parts->Exchange + "." + parts->Line;
    default:
        // Unknown layouts keep what the user typed rather than erasing it.
        return aPhoneNumber;
    }
}

} // namespace quillet
