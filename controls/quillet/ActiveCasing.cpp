/*
 * Proper-cases text by lowering all of it, splitting it into lines at CR LF and each line into
 * words at blanks. Each word passes through the casing passes 1 to 3 and is then written out by
 * pass 4. Words are handled as UTF-32 so that indexing reaches characters, not UTF-8 bytes.
 * Written words are rejoined with single blanks, apart from those replaced by "#", and lines with
 * CR LF.
 */
#include "ActiveCasing.h"

#include "Characters.h"
#include "quillet/ActiveParse.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace quillet {

namespace {

// Searched for in this order; a letter after one of them is capitalised.
constexpr std::u32string_view CasingDelimiters = U"'-/([{:;,.\\|& ";

// Written all in lower case wherever they stand, even as the first word of a line.
constexpr std::array<std::u32string_view, 8> SmallWords = {U"and", U"a",  U"in", U"of",
                                                           U"on",  U"at", U"to", U"for"};

struct WordReplacement {
    std::u32string_view Word;
    std::u32string_view WrittenAs;
    bool BlankAfter = true;
};

// "#" for "no" joins the next word directly.
constexpr std::array<WordReplacement, 12> WordReplacements = {{
    {U"co", U"Co."},
    {U"co.", U"Co."},
    {U"no", U"#", false},
    {U"no.", U"#", false},
    {U"inc", U"Inc."},
    {U"inc.", U"Inc."},
    {U"div", U"Div."},
    {U"csr", U"CSR"},
    {U"hts", U"Heights"},
    {U"wtr", U"WTR"},
    {U"swr", U"SWR"},
    {U"gbg", U"GBG"},
}};

// Short words that keep their capitalisation instead of going upper case.
constexpr std::array<std::u32string_view, 28> ShortWordExceptions = {
    U"san", U"las", U"box", U"key", U"red", U"gas", U"los", U"new", U"the", U"one",
    U"bay", U"hot", U"du",  U"lac", U"sea", U"tac", U"st",  U"st.", U"two", U"ken",
    U"jay", U"tom", U"kim", U"way", U"jon", U"ann", U"sue", U"car",
};

// Works on any of the fixed word tables.
bool Contains(const auto& list, std::u32string_view word) {
    return std::ranges::find(list, word) != list.end();
}

// A word shorter than at plus the prefix compares unequal.
bool StartsWith(const std::u32string& word, std::size_t at, std::u32string_view prefix) {
    return word.compare(at, prefix.size(), prefix) == 0;
}

// Pass 1: the first letter up, the rest down; the letter after "Mc", "O'" and
// "Mac" (except in "Macon") up.
void Capitalise(std::u32string& word) {
    word = LowerCase(std::move(word));
    // Word pieces from the splitter are never empty, so the first character exists.
    word[0] = UpperCharacter(word[0]);
    if (word.size() < 3) {
        return;
    }
    // Example: "mcdonald" gives "McDonald" and "o'brien" gives "O'Brien".
    if (StartsWith(word, 0, U"Mc") || StartsWith(word, 0, U"O'")) {
        word[2] = UpperCharacter(word[2]);
    }
    // The size check keeps a bare "Mac" as it is; "mackay" gives "MacKay", while "macon" stays
    // "Macon".
    if (StartsWith(word, 0, U"Mac") && word != U"Macon" && word.size() >= 4) {
        word[3] = UpperCharacter(word[3]);
    }
}

// The letter after the delimiter at p, when at least three characters follow
// it, and the letter after a "Mc" or "Mac" there.
void RecaseAfterDelimiter(std::u32string& word, std::size_t p) {
    // Counts the characters after the delimiter; e.g. "smith-jones" with p = 5 has 5 after, giving
    // "Smith-Jones", while "a-bc" stays unchanged.
    const std::size_t after = word.size() - p - 1;
    if (after < 3) {
        return;
    }
    word[p + 1] = UpperCharacter(word[p + 1]);
    if (after >= 4 && StartsWith(word, p + 1, U"Mc")) {
        word[p + 3] = UpperCharacter(word[p + 3]);
    }
    if (after >= 5 && StartsWith(word, p + 1, U"Mac")) {
        word[p + 4] = UpperCharacter(word[p + 4]);
    }
}

// Pass 2.
void RecaseAfterDelimiters(std::u32string& word) {
    // Visits every occurrence of each delimiter, in the table's order.
    for (const char32_t delimiter : CasingDelimiters) {
        for (std::size_t p = word.find(delimiter); p != std::u32string::npos;
             p = word.find(delimiter, p + 1)) {
            RecaseAfterDelimiter(word, p);
        }
    }
}

// Passes 1 to 3 on one word.
std::u32string CaseWord(std::u32string word) {
    Capitalise(word);
    RecaseAfterDelimiters(word);
    // Compared in lower case, so the first pass's "D'Alene" is caught as well.
    if (LowerCase(word) == U"d'alene") {
        word = U"d'Alene";
    }
    return word;
}

struct WrittenWord {
    std::u32string Text;
    bool BlankAfter = true;
};

// Pass 4: how a cased word is written out.
WrittenWord WriteWord(const std::u32string& word) {
    // Words of five or more characters are kept as the earlier passes cased them.
    if (word.size() >= 5) {
        return {word};
    }
    const std::u32string lower = LowerCase(word);
    if (lower == U"at&t") {
        return {UpperCase(word)};
    }
    if (Contains(SmallWords, lower)) {
        return {lower};
    }
    const auto replacement = std::ranges::find(WordReplacements, lower, &WordReplacement::Word);
    if (replacement != WordReplacements.end()) {
        return {std::u32string(replacement->WrittenAs), replacement->BlankAfter};
    }
    // Four-letter words are kept as cased; other words of up to three letters go upper case, e.g.
    // "nyc" gives "NYC", while the exception "st" stays "St".
    if (Contains(ShortWordExceptions, lower) || word.size() == 4) {
        return {word};
    }
    return {UpperCase(word)};
}

std::string CaseLine(ActiveParse& wordParser, const std::string& line) {
    const auto words = wordParser.ParseText(line, " ", false, true);
    std::u32string result;
    for (const auto& word : *words) {
        word->Text = ToUtf8(CaseWord(ToCharacters(word->Text)));
    }
    for (const auto& word : *words) {
        const WrittenWord written = WriteWord(ToCharacters(word->Text));
        result += written.Text;
        // Sequence counts from 1, so every word but the last gets a blank unless its replacement
        // joins the next word, e.g. "no 5" gives "#5".
        if (word->Sequence < words->Count() && written.BlankAfter) {
            result += U' ';
        }
    }
    return ToUtf8(result);
}

} // namespace

std::string ActiveCasing::ProperCase(const std::string& aTextValue) const {
    // Returns early because the splitter raises on an empty text.
    if (aTextValue.empty()) {
        return {};
    }
    ActiveParse lineParser;
    ActiveParse wordParser;
    const auto lines = lineParser.ParseText(LowerCase(aTextValue), "\r\n", false, true);
    std::string result;
    for (const auto& line : *lines) {
        result += CaseLine(wordParser, line->Text);
        // CR LF goes between lines only, never after the last.
        if (line->Sequence < lines->Count()) {
            result += "\r\n";
        }
    }
    return result;
}

} // namespace quillet
