#pragma once

#include "QuilletExport.h"

#include "QuillexObject.h"
#include "TypeLibrary.h"

#include <string>

namespace quillet {

// Tells whether a text is one of the state and province codes the library
// accepts.
class QUILLET_EXPORT ActiveValidState final : public QuillexObject {
public:
    static constexpr const TypeLibrary::ClassIdentity& Identity = TypeLibrary::ActiveValidStateClass;

    // True when the text is exactly one of the codes: nothing is trimmed or
    // case-folded.
    bool ValidState(const std::string& aStateAbbreviation) const;
};

} // namespace quillet
