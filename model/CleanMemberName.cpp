#include "CleanMemberName.h"

#include "Globals.h"

#include <algorithm>

std::string CleanMemberName(const ProgramContext& context, const std::string& name) {
    std::string cleaned = Globals::MakeValidName(context, name, true);
    cleaned.erase(std::remove(cleaned.begin(), cleaned.end(), '_'), cleaned.end());
    // Removing the underscores can undo what the cleaning made valid; the
    // cleaning again leaves a name without underscores as it is when valid.
    return Globals::MakeValidName(context, cleaned, true);
}
