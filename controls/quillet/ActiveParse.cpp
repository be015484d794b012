#include "quillet/ActiveParse.h"

#include "SplitText.h"
#include "TextEncoding.h"

#include <string_view>
#include <vector>

namespace quillet {

namespace {

// The length in bytes of the character at pos, as the conversion to
// Windows-1252 reads it: a valid sequence becomes one byte, anything else one
// byte for each of its bytes.
std::size_t CharacterLength(std::string_view utf8, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(utf8[pos]);
    const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 1;
    if (length == 1 || pos + length > utf8.size() ||
        Utf8ToWin1252(utf8.substr(pos, length)).Text.size() != 1) {
        return 1;
    }
    return length;
}

// Where each converted byte's character starts in the UTF-8 text, and its end.
std::vector<std::size_t> CharacterStarts(std::string_view utf8) {
    std::vector<std::size_t> starts;
    for (std::size_t pos = 0; pos < utf8.size(); pos += CharacterLength(utf8, pos)) {
        starts.push_back(pos);
    }
    starts.push_back(utf8.size());
    return starts;
}

} // namespace

std::shared_ptr<Words> ActiveParse::ParseText(const std::string& Text, const std::string& SetDelimiters,
                                              bool DelimitersAreByCharacter, bool CaseSensitive) {
    if (!SetDelimiters.empty()) {
        Delimiters = SetDelimiters;
    }
    CheckSplitInput(Text, Delimiters);
    // The split works on single bytes, so it never cuts inside a character.
    // Each piece is then taken from the caller's own text, so characters
    // that Windows-1252 lacks (which compare as "?") come back as they were.
    const std::string singleByte = Utf8ToWin1252(Text).Text;
    const std::vector<std::size_t> starts = CharacterStarts(Text);
    auto words = std::make_shared<quillet::Words>();
    long sequence = 0;
    for (const std::string_view piece :
         SplitText(singleByte, Utf8ToWin1252(Delimiters).Text, DelimitersAreByCharacter, CaseSensitive)) {
        const auto first = static_cast<std::size_t>(piece.data() - singleByte.data());
        const std::size_t begin = starts[first];
        words->Add(Text.substr(begin, starts[first + piece.size()] - begin), ++sequence);
    }
    words_ = std::move(words);
    return words_;
}

std::shared_ptr<Words> ActiveParse::Words() {
    if (!words_) {
        words_ = std::make_shared<quillet::Words>();
    }
    return words_;
}

} // namespace quillet
