#include "CleanMemberName.h"

#include "Globals.h"

#include <algorithm>

std::string CleanMemberName(const ProgramContext& context, const std::string& name) {
    std::string joined = Globals::MakeValidName(context, name, true);
    joined.erase(std::remove(joined.begin(), joined.end(), '_'), joined.end());
    // Removing the underscores can undo what the cleaning made valid; the
    // cleaning again leaves a name without underscores as it is when valid.
    const std::string cleaned = Globals::MakeValidName(context, joined, false);
    // Only that second change goes beyond what the first box said.
    if (cleaned != joined) {
        Globals::ReportNameChanged(context, name, cleaned);
    }
    return cleaned;
}
