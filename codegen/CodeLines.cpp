/*
 * Forwards each generated line to the list's Append with a bold flag, a colour and an icon,
 * reading the preview colours from the list on each call; Body indents four blanks per level and
 * JoinOutputLines flattens a list to CRLF-terminated text.
 */
#include "CodeLines.h"

#include <algorithm>

namespace {
// The list puts the code-text colour in force in place of this value.
constexpr OleColor CodeTextColour = -1;
// Warnings are pure red whatever the preview colours are.
constexpr OleColor WarningColour = 255;
constexpr int BlanksPerLevel = 4;
} // namespace

void CodeLines::Header(std::string text, const std::string& icon) {
    list_->Append(std::move(text), true, list_->Colours().PreviewPaneHeaderTextColor, icon);
}

void CodeLines::Closing(std::string text, const std::string& icon) {
    list_->Append(std::move(text), true, list_->Colours().PreviewPaneHeaderTextColor, icon);
}

void CodeLines::Hidden(std::string text) {
    list_->Append(std::move(text), true, list_->Colours().PreviewPaneHiddenTextColor);
}

void CodeLines::Warning(std::string text) {
    list_->Append(std::move(text), true, WarningColour);
}

void CodeLines::Body(int indent, std::string text, const std::string& icon) {
    // Level 2 prefixes eight blanks; zero or a negative level leaves the text as given.
    if (indent > 0) {
        text.insert(0, static_cast<std::size_t>(BlanksPerLevel * indent), ' ');
    }
    list_->Append(std::move(text), false, CodeTextColour, icon);
}

std::string Indent(int levels) {
    // A negative level gives an empty string.
    return std::string(static_cast<std::size_t>(std::max(levels, 0) * BlanksPerLevel), ' ');
}

std::string JoinOutputLines(const MOXOutputs& lines) {
    // Two for the final CRLF, then each line's text plus two, so one reserve holds the whole
    // result.
    std::size_t size = 2;
    for (const MOXOutput* line : lines) {
        size += line->LineText.size() + 2;
    }
    std::string text;
    text.reserve(size);
    for (const auto& line : lines) {
        text += line->LineText;
        text += "\r\n";
    }
    text += "\r\n";
    return text;
}
