#include "CleanMemberName.h"

#include "Globals.h"

#include <algorithm>

std::string CleanMemberName(const ProgramContext& context, const std::string& name) {
    const std::string valid = Globals::MakeValidName(context, name, false);
    std::string joined = valid;
    joined.erase(std::remove(joined.begin(), joined.end(), '_'), joined.end());
    // Removing the underscores can undo what the cleaning made valid; the
    // cleaning again leaves a name without underscores as it is when valid.
    const std::string cleaned = Globals::MakeValidName(context, joined, false);
    // The box names the name the member gets, not a step on the way.
    if (valid != name || cleaned != joined) {
        Globals::ReportNameChanged(context, name, cleaned);
    }
    return cleaned;
}
