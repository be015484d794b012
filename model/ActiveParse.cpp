/*
 * Splits text into a numbered Words list and replaces substrings. ParseText keeps both its
 * delimiters and its list on the object, so Words() returns the list of the last call that got
 * past the input check, and a later call with empty delimiters reuses the stored ones.
 */
#include "ActiveParse.h"

#include "ProgramContext.h"
#include "SplitText.h"

#include <iostream>

std::shared_ptr<Words> ActiveParse::ParseText(const std::string& Text, const std::string& SetDelimiters,
                                              bool DelimitersAreByCharacter, bool CaseSensitive) {
    // Delimiters change before the input check, so a call that then raises still sets the
    // delimiters of later calls.
    if (!SetDelimiters.empty()) {
        Delimiters = SetDelimiters;
    }
    // The check runs before words_ is replaced, so a refused input leaves the earlier list in
    // place.
    CheckSplitInput(Text, Delimiters);
    words_ = std::make_shared<::Words>();
    long sequence = 0;
    for (const std::string_view piece :
         SplitText(Text, Delimiters, DelimitersAreByCharacter, CaseSensitive)) {
        // The pre-increment numbers the pieces from 1: "a,b" split at "," gives "a" as 1 and "b"
        // as 2.
        words_->Add(std::string(piece), ++sequence);
    }
    return words_;
}

std::string ActiveParse::ReplaceText(const std::string& SourceText, const std::string& FindText,
                                     const std::string& ReplaceWith) const {
    // An empty FindText would match at every position without advancing.
    if (FindText.empty()) {
        const std::string message = "You must provide text to find.";
        if (context_ != nullptr) {
            context_->MessageBox({.Text = message});
        } else {
            std::cerr << message << '\n';
        }
        return {};
    }
    std::string result;
    result.reserve(SourceText.size());
    std::size_t start = 0;
    for (std::size_t found = SourceText.find(FindText); found != std::string::npos;
         found = SourceText.find(FindText, start)) {
        result.append(SourceText, start, found - start);
        result += ReplaceWith;
        start = found + FindText.size();
    }
    result.append(SourceText, start);
    return result;
}

std::shared_ptr<Words> ActiveParse::Words() {
    if (!words_) {
        words_ = std::make_shared<::Words>();
    }
    return words_;
}
