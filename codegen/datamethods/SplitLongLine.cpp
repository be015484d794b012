#include "CodeGeneration.h"
#include "CodeLines.h"

namespace {

// A piece is ended once it holds this many characters.
constexpr std::size_t PieceLength = 400;
// From this length on a line would need more than 16 pieces and is refused:
// the length divided by 400, rounded half to even, reaches 16 here.
constexpr std::size_t RefusedLength = 6200;
// How much of a refused line the warning quotes.
constexpr std::size_t QuotedLength = 40;

} // namespace

void CodeGeneration::SplitLongLine(const std::string& LineText, MOXOutputs& Outputs, bool Bold,
                                   OleColor ForeColor, const std::string& Icon, const std::string& ClassName,
                                   const std::string& MethodName) {
    if (LineText.size() >= RefusedLength) {
        Context().MessageBox(
            {.Text = "Unable to add lines to code. The splitting of lines is limited to 16."});
        AddRunWarning((MethodName.empty() ? "The class " + ClassName
                                          : "The " + MethodName + " Method of the class " + ClassName) +
                      " has a line of " + std::to_string(LineText.size()) + " characters beginning '" +
                      LineText.substr(0, QuotedLength) +
                      "' that is too long to be split. It has been left out.");
        return;
    }

    const std::string margin = Indent(1);
    std::size_t start = 0;
    bool inLiteral = false;
    bool reopen = false;
    for (std::size_t i = 0; i < LineText.size(); ++i) {
        const char c = LineText[i];
        if (c == '"') {
            inLiteral = !inLiteral;
        }
        if (i - start < PieceLength) {
            continue;
        }
        const std::string opening = reopen ? "\"" : "";
        const std::string piece = LineText.substr(start, i - start);
        if (inLiteral) {
            // Only between two characters of the literal's text: a break at a
            // quote would close or reopen the literal in the wrong place.
            if (c != '"') {
                Outputs.Add(margin + opening + piece + "\" & _", Bold, ForeColor, Icon);
                start = i;
                reopen = true;
            }
        } else if (c == ',' || c == ' ') {
            Outputs.Add(margin + opening + piece + " _", Bold, ForeColor, Icon);
            start = i;
            reopen = false;
        }
    }
    Outputs.Add(margin + (reopen ? "\"" : "") + LineText.substr(start), false, -1, "");
}
