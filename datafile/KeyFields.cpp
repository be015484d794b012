#include "KeyFields.h"

#include "ActiveParse.h"
#include "DataFile.h"

namespace KeyFields {

KeyLineParts SplitKeyLine(const std::string& line) {
    const auto pieces = ActiveParse().ParseText(line, std::string(DataFile::KeySeparator), false, true);
    if (pieces->Count() < 2) {
        pieces->Add();
    }
    return {pieces->Item(1)->Text, pieces->Item(2)->Text};
}

} // namespace KeyFields
