#pragma once

#include "QuilletExport.h"

#include "QuillexObject.h"
#include "TypeLibrary.h"
#include "Words.h"

#include <memory>
#include <string>

namespace quillet {

// The library's own text splitter: splits a UTF-8 text into its non-empty
// pieces at a delimiter string or at any of a set of delimiter characters.
class QUILLET_EXPORT ActiveParse final : public QuillexObject {
public:
    static constexpr const TypeLibrary::ClassIdentity& Identity = TypeLibrary::ActiveParseClass;

    // A new list of the pieces, numbered from 1 and keyed ".1", ".2", ...
    // A non-empty SetDelimiters replaces the kept delimiters first. Raises
    // 1000 without delimiters and 1001 for an empty text (source
    // "ActiveParse"), keeping the previous list.
    std::shared_ptr<quillet::Words> ParseText(const std::string& Text, const std::string& SetDelimiters = {},
                                              bool DelimitersAreByCharacter = false,
                                              bool CaseSensitive = false);

    // The kept delimiter text.
    std::string Delimiters;

    // The list of the last successful ParseText; a new empty one when none.
    std::shared_ptr<quillet::Words> Words();

private:
    std::shared_ptr<quillet::Words> words_;
};

} // namespace quillet
