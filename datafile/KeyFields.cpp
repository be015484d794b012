/*
 * Splits a key line into its key and value, passing over runs of separators, and words the report
 * for a key line that lost its separator.
 */
#include "KeyFields.h"

#include "ActiveParse.h"
#include "DataFile.h"
#include "SplitText.h"

namespace KeyFields {

KeyLineParts SplitKeyLine(std::string_view line) {
    CheckSplitInput(line, DataFile::KeySeparator);
    const std::size_t keyStart = line.find_first_not_of(DataFile::KeySeparator);
    if (keyStart == std::string_view::npos) {
        // No piece at all: the splitter's word list raises its own error.
        const auto pieces =
            ActiveParse().ParseText(std::string(line), std::string(DataFile::KeySeparator), false, true);
        pieces->Add();
        pieces->Item(2);
        return {};
    }
    // find gives npos when no separator follows the key; min turns that into the line's end, so
    // the key runs to the end and the search below finds no value.
    const std::size_t keyEnd = std::min(line.find(DataFile::KeySeparator, keyStart), line.size());
    const std::size_t valueStart = line.find_first_not_of(DataFile::KeySeparator, keyEnd);
    if (valueStart == std::string_view::npos) {
        return {line.substr(keyStart, keyEnd - keyStart), {}};
    }
    // Pieces after the second are dropped, since the value ends at its next separator.
    const std::size_t valueEnd = std::min(line.find(DataFile::KeySeparator, valueStart), line.size());
    return {line.substr(keyStart, keyEnd - keyStart), line.substr(valueStart, valueEnd - valueStart)};
}

std::string MissingSeparator(std::size_t lineNumber, std::string_view key) {
    return "line " + std::to_string(lineNumber) + " begins with the key \"" + std::string(key) +
           "\" but holds no separator after it.";
}

} // namespace KeyFields
