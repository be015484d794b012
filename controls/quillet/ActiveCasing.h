#pragma once

#include "QuilletExport.h"

#include "QuillexObject.h"
#include "TypeLibrary.h"

#include <string>

namespace quillet {

// Gives a name, a firm or a street line its proper case.
class QUILLET_EXPORT ActiveCasing final : public QuillexObject {
public:
    static constexpr const TypeLibrary::ClassIdentity& Identity = TypeLibrary::ActiveCasingClass;

    // The text in proper case, line by line (lines end in CR LF; blank lines
    // are dropped) and word by word (runs of blanks become one).
    std::string ProperCase(const std::string& aTextValue) const;
};

} // namespace quillet
