#pragma once

#include "QuilletExport.h"

#include "QuillexObject.h"
#include "TypeLibrary.h"

#include <cstdint>
#include <string>

namespace quillet {

enum PhoneFormatTypes : std::int32_t {
    pfStandard = 0, // (212) 555-1234
    pfModern = 1,   // 212.555.1234
};

// Lays out a typed North American phone number.
class QUILLET_EXPORT ActivePhone final : public QuillexObject {
public:
    static constexpr const TypeLibrary::ClassIdentity& Identity = TypeLibrary::ActivePhoneClass;

    // Written unchanged for numbers of seven digits (eight with a leading 1).
    std::string DefaultAreaCode;
    // A PhoneFormatTypes value; any value is kept.
    std::int32_t PhoneFormat = pfModern;

    // The number in the layout of PhoneFormat; a text without a recognised
    // number of digits, or a PhoneFormat outside the two layouts, comes back
    // unchanged.
    std::string FormatNumber(const std::string& aPhoneNumber) const;
};

} // namespace quillet
