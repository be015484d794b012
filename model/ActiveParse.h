#pragma once

#include "Words.h"

#include <memory>
#include <string>

class ProgramContext;

// Splits a text into its non-empty pieces at a delimiter string or at any of a
// set of delimiter characters, and replaces text.
class ActiveParse {
public:
    ActiveParse() = default;
    // With a context, ReplaceText's message goes through its message boxes;
    // without one it is written to standard error.
    explicit ActiveParse(const ProgramContext& context) : context_(&context) {}

    // Returns a new list of the pieces, numbered from 1. An empty SetDelimiters
    // keeps the delimiters of the last call. Raises 1000 without delimiters and
    // 1001 for an empty text.
    std::shared_ptr<::Words> ParseText(const std::string& Text, const std::string& SetDelimiters = {},
                                       bool DelimitersAreByCharacter = false, bool CaseSensitive = false);

    // Every occurrence of FindText, case-sensitive, replaced; an empty FindText
    // shows a message and gives the empty text.
    std::string ReplaceText(const std::string& SourceText, const std::string& FindText,
                            const std::string& ReplaceWith) const;

    std::string Delimiters;

    // The list of the last successful ParseText; created empty when read unset.
    std::shared_ptr<::Words> Words();
    void SetWords(std::shared_ptr<::Words> words) { words_ = std::move(words); }

private:
    const ProgramContext* context_ = nullptr;
    std::shared_ptr<::Words> words_;
};
