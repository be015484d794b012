#include "ActiveParse.h"

#include "AsciiCase.h"
#include "ProgramContext.h"

#include <iostream>
#include <string_view>
#include <vector>

namespace {

std::size_t FindFrom(std::string_view text, std::string_view delimiter, std::size_t start, bool caseSensitive) {
    if (caseSensitive) {
        return text.find(delimiter, start);
    }
    for (std::size_t i = start; i + delimiter.size() <= text.size(); ++i) {
        if (AsciiCase::Equal(text.substr(i, delimiter.size()), delimiter)) {
            return i;
        }
    }
    return std::string_view::npos;
}

std::vector<std::string_view> SplitAtString(std::string_view text, std::string_view delimiter, bool caseSensitive) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t found = FindFrom(text, delimiter, start, caseSensitive);
        if (found == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, found - start));
        start = found + delimiter.size();
    }
}

std::vector<std::string_view> SplitAtCharacters(std::string_view text, std::string_view delimiters,
                                                bool caseSensitive) {
    const std::string folded = caseSensitive ? std::string(delimiters) : AsciiCase::ToUpper(delimiters);
    const auto isDelimiter = [&](char c) {
        return folded.find(caseSensitive ? c : AsciiCase::Upper(c)) != std::string::npos;
    };
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isDelimiter(text[i])) {
            pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

} // namespace

std::shared_ptr<Words> ActiveParse::ParseText(const std::string& Text, const std::string& SetDelimiters,
                                              bool DelimitersAreByCharacter, bool CaseSensitive) {
    if (!SetDelimiters.empty()) {
        Delimiters = SetDelimiters;
    }
    if (Delimiters.empty()) {
        throw VbError(ActiveParseErrors::NoDelimiters, "No Delimiters Set. Unable to parse text.", "ActiveParse");
    }
    if (Text.empty()) {
        throw VbError(ActiveParseErrors::NoText, "No text to parse.", "ActiveParse");
    }
    words_ = std::make_shared<::Words>();
    const auto pieces = DelimitersAreByCharacter ? SplitAtCharacters(Text, Delimiters, CaseSensitive)
                                                 : SplitAtString(Text, Delimiters, CaseSensitive);
    long sequence = 0;
    for (const std::string_view piece : pieces) {
        if (!piece.empty()) {
            words_->Add(std::string(piece), ++sequence);
        }
    }
    return words_;
}

std::string ActiveParse::ReplaceText(const std::string& SourceText, const std::string& FindText,
                                     const std::string& ReplaceWith) const {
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
