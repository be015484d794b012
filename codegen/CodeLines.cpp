#include "CodeLines.h"

namespace {
// MOXOutputs.Add puts the code-text colour in place of this value.
constexpr OleColor CodeTextColour = -1;
// Warnings are pure red whatever the preview colours are.
constexpr OleColor WarningColour = 255;
} // namespace

void CodeLines::Header(const std::string& text, const std::string& icon) {
    list_->Add(text, true, list_->Colours().PreviewPaneHeaderTextColor, icon);
}

void CodeLines::Closing(const std::string& text, const std::string& icon) {
    list_->Add(text, true, list_->Colours().PreviewPaneHeaderTextColor, icon);
}

void CodeLines::Hidden(const std::string& text) {
    list_->Add(text, true, list_->Colours().PreviewPaneHiddenTextColor);
}

void CodeLines::Warning(const std::string& text) {
    list_->Add(text, true, WarningColour);
}

void CodeLines::Body(int indent, const std::string& text, const std::string& icon) {
    list_->Add(Indent(indent) + text, false, CodeTextColour, icon);
}

std::string Indent(int levels) {
    std::string blanks;
    for (int level = 0; level < levels; ++level) {
        blanks += "    ";
    }
    return blanks;
}

std::string JoinOutputLines(const MOXOutputs& lines) {
    std::size_t size = 2;
    for (const auto& line : lines) {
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
