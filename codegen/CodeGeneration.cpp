#include "CodeGeneration.h"

#include "VbError.h"

namespace {
// The language's error for a reference that is not set.
constexpr long ObjectNotSet = 91;
} // namespace

CodeGeneration::CodeGeneration(ProgramContext& context) : context_(&context) {}

const MOXProject& CodeGeneration::Project() const {
    if (!context_->Project) {
        throw VbError(ObjectNotSet, "Object variable or With block variable not set", "CodeGeneration");
    }
    return *context_->Project;
}
