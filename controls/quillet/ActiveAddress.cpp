#include "ActiveAddress.h"

#include "ActiveCasing.h"
#include "Characters.h"
#include "quillet/ActiveParse.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace quillet {

namespace {

// The characters a ZIP code may be typed with that its normal form drops.
constexpr const char* ZipSeparators = "-() .,<>{}&^%$#@!*_";

struct Direction {
    std::string_view Word;
    const char* WrittenAs;
};

constexpr std::array<Direction, 8> Directions = {{
    {"n", "North"},
    {"s", "South"},
    {"e", "East"},
    {"w", "West"},
    {"ne", "NE"},
    {"nw", "NW"},
    {"se", "SE"},
    {"sw", "SW"},
}};

bool IsNumeric(const std::string& text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

std::string Joined(const Words& words) {
    std::string joined;
    for (const auto& word : words) {
        joined += word->Text;
    }
    return joined;
}

// The words with one blank between neighbours; the last word is asked for
// by its position, so a list without words raises the list's error.
std::string JoinedWithBlanks(const Words& words) {
    std::string joined;
    for (long i = 1; i < words.Count(); ++i) {
        joined += words.Item(i)->Text + " ";
    }
    return joined + words.Item(words.Count())->Text;
}

// The rewriting of the words of a street line, in place.
class StreetRules {
public:
    explicit StreetRules(const Words& words) : words_(words), writtenByBoxRule_(words.Count() + 1, false) {}

    void Apply() {
        for (long i = 1; i <= words_.Count(); ++i) {
            ApplyBoxRule(i);
            ApplyWordRow(i);
        }
    }

private:
    std::string Lower(long i) const { return LowerCase(words_.Item(i)->Text); }
    void Set(long i, std::string text) const { words_.Item(i)->Text = std::move(text); }

    // "p" "o" "box" becomes "P.O.", an empty word and "Box".
    void ApplyBoxRule(long i) {
        if (i + 2 > words_.Count() || Lower(i) != "p" || Lower(i + 1) != "o") {
            return;
        }
        const std::string third = Lower(i + 2);
        if (third == "box" || third == "bx") {
            Set(i, "P.O.");
            Set(i + 1, "");
            Set(i + 2, "Box");
            writtenByBoxRule_[static_cast<std::size_t>(i + 2)] = true;
        }
    }

    void ApplyWordRow(long i) {
        const std::string lower = Lower(i);
        const auto direction = std::ranges::find(Directions, lower, &Direction::Word);
        if (direction != Directions.end()) {
            Set(i, direction->WrittenAs);
        } else if (lower == "po") {
            ApplyPoRow(i);
        } else if (lower == "pobox") {
            Set(i, "P.O. Box");
        } else if (lower == "box" && !writtenByBoxRule_[static_cast<std::size_t>(i)] &&
                   (i == 1 || words_.Item(i - 1)->Text != "P.O.")) {
            Set(i, "P.O. Box");
        }
    }

    // "po" before "box" or "bx" makes "P.O. Box" of the two; before any other
    // word, or at the end of the line, "Box" is added without losing a word.
    void ApplyPoRow(long i) {
        const bool boxFollows = i < words_.Count() && (Lower(i + 1) == "box" || Lower(i + 1) == "bx");
        if (boxFollows) {
            Set(i, "P.O.");
            Set(i + 1, "Box");
        } else {
            Set(i, "P.O. Box");
        }
    }

    const Words& words_;
    std::vector<bool> writtenByBoxRule_;
};

} // namespace

bool ActiveAddress::ZipCodeIsValid(std::string& ZipCode) const {
    ActiveParse parser;
    parser.Delimiters = ZipSeparators;
    const std::string code = Joined(*parser.ParseText(std::string(TrimBlanks(ZipCode)), {}, true, true));
    const std::size_t length = CharacterCount(code);
    if (length == 5 && IsNumeric(code)) {
        ZipCode = code;
        return true;
    }
    if (length == 9 && IsNumeric(code)) {
        ZipCode = code.substr(0, 5) + "-" + code.substr(5);
        return true;
    }
    if (length == 6 && !IsNumeric(code)) {
        ZipCode = UpperCase(code);
        return true;
    }
    return false;
}

std::string ActiveAddress::ValidateStreet(const std::string& aTextString) const {
    const std::string cased = ActiveCasing().ProperCase(aTextString);
    ActiveParse parser;
    const std::string undotted = Joined(*parser.ParseText(cased, ".", false, true));
    const auto words = parser.ParseText(undotted, " ", false, true);
    StreetRules(*words).Apply();
    return JoinedWithBlanks(*words);
}

bool ActiveAddress::AddressIsValid(const std::string& aFullAddress) {
    FullAddress.clear();
    Address.clear();
    AddressII.clear();
    City.clear();
    Zip.clear();
    StateID = -1;
    if (aFullAddress.empty()) {
        return false;
    }
    ActiveParse parser;
    const auto lines = parser.ParseText(aFullAddress, "\r\n", false, true);
    if (lines->Count() == 1) {
        Address = ValidateStreet(lines->Item(1)->Text);
    }
    FullAddress = aFullAddress;
    return false;
}

} // namespace quillet
