#include "CodeGeneration.h"

#include "VbError.h"

void RaiseObjectNotSet(const std::string& Source) {
    throw VbError(91, "Object variable or With block variable not set", Source);
}

void AppendWarningSentence(std::string& Warnings, const std::string& Sentence) {
    if (!Warnings.empty() && !Warnings.ends_with("\r\n")) {
        Warnings += "\r\n";
    }
    Warnings += Sentence;
}

CodeGeneration::CodeGeneration(ProgramContext& context) : context_(&context) {}

void CodeGeneration::AddRunWarning(const std::string& Sentence) {
    AppendWarningSentence(RunWarnings, Sentence);
    ownWarningEnd_ = RunWarnings.size();
}

void CodeGeneration::AddDesignedRunWarning(const std::string& Sentence) {
    if (!RunWarnings.empty() && RunWarnings.size() == ownWarningEnd_) {
        RunWarnings += "\r\n";
    }
    RunWarnings += Sentence;
}

const MOXProject& CodeGeneration::Project() const {
    if (!context_->Project) {
        RaiseObjectNotSet("CodeGeneration");
    }
    return *context_->Project;
}
