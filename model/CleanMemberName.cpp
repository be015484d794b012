#include "CleanMemberName.h"

#include "Globals.h"

#include <algorithm>

namespace {

using Cleaning = std::string (*)(const ProgramContext&, const std::string&, bool);

std::string CleanWithoutUnderscores(const ProgramContext& context, const std::string& name, Cleaning clean) {
    std::string joined = clean(context, name, true);
    joined.erase(std::remove(joined.begin(), joined.end(), '_'), joined.end());
    // Removing the underscores can undo what the cleaning made valid; the
    // cleaning again leaves a name without underscores as it is when valid.
    const std::string cleaned = clean(context, joined, false);
    // Only that second change goes beyond what the first box said.
    if (cleaned != joined) {
        Globals::ReportNameChanged(context, name, cleaned);
    }
    return cleaned;
}

} // namespace

std::string CleanMemberName(const ProgramContext& context, const std::string& name) {
    return CleanWithoutUnderscores(context, name, Globals::MakeValidName);
}

std::string CleanSourceMemberName(const ProgramContext& context, const std::string& name) {
    return CleanWithoutUnderscores(context, name, Globals::MakeValidSourceName);
}
