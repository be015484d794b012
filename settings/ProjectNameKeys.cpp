/*
 * Filters keys for the VB project name box and the wrapper class box, answering each code
 * unchanged, or 0 to swallow it. Both boxes take editing keys, letters and the underscore. The VB
 * project name box lets a digit through only when HasText is true, so its name cannot begin with
 * one. The wrapper box's KeyDown passes digit keys whatever HasText says.
 */
#include "ProjectNameKeys.h"

#include <algorithm>
#include <array>

namespace {

constexpr short kBackspace = 8;
constexpr std::array<short, 7> kEditingKeys{kBackspace, 35, 36, 37,
                                            39,         45, 46}; // End Home Left Right Insert Delete
constexpr short kUnderscore = 95;

// Inclusive at both ends.
bool Between(short code, short first, short last) {
    return code >= first && code <= last;
}

bool IsDigit(short code) {
    return Between(code, 48, 57);
}

bool IsUpperLetter(short code) {
    return Between(code, 65, 90);
}

bool IsEditingKey(short code) {
    return std::ranges::find(kEditingKeys, code) != kEditingKeys.end();
}

// Letters of either case, "_" and Backspace: what both boxes type.
bool IsNameCharacter(short code) {
    return code == kBackspace || IsUpperLetter(code) || code == kUnderscore || Between(code, 97, 122);
}

short Passed(short code, bool passes) {
    return passes ? code : short{0};
}

} // namespace

short VBProjectNameKeyDown(short KeyCode, bool HasText) {
    // Only the 65 to 90 range is tested here because KeyDown codes are the keys' own codes;
    // lower-case letters are checked at KeyPress.
    return Passed(KeyCode, IsEditingKey(KeyCode) || IsUpperLetter(KeyCode) || (HasText && IsDigit(KeyCode)));
}

short VBProjectNameKeyPress(short KeyAscii, bool HasText) {
    return Passed(KeyAscii, IsNameCharacter(KeyAscii) || (HasText && IsDigit(KeyAscii)));
}

short WrapperClassKeyDown(short KeyCode, bool /*HasText*/) {
    return Passed(KeyCode, IsEditingKey(KeyCode) || IsUpperLetter(KeyCode) || IsDigit(KeyCode));
}

short WrapperClassKeyPress(short KeyAscii, bool /*HasText*/) {
    return Passed(KeyAscii, IsNameCharacter(KeyAscii));
}
