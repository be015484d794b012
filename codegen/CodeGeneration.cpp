/*
 * Keeps the run's warnings as one text and renders it for standard error, and raises error 91 when
 * no project is open. AddRunWarning puts this system's sentences on lines of their own and records
 * where they end. AddDesignedRunWarning appends designed sentences as they are, noting the offset
 * of any it joins to the text before it. RunWarningLines breaks before such a sentence only if
 * that text still stands there.
 */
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
    ForgetJoinsOfEmptiedWarnings();
    AppendWarningSentence(RunWarnings, Sentence);
    ownWarningEnd_ = RunWarnings.size();
}

void CodeGeneration::AddDesignedRunWarning(const std::string& Sentence) {
    ForgetJoinsOfEmptiedWarnings();
    // ownWarningEnd_ equal to the size means this system's sentence came last, so the designed one
    // starts a new line.
    if (!RunWarnings.empty() && RunWarnings.size() == ownWarningEnd_) {
        RunWarnings += "\r\n";
    }
    if (!RunWarnings.empty() && !RunWarnings.ends_with("\r\n")) {
        // For example, designed "X" then designed "Y" records (1, "Y").
        joinedSentences_.emplace_back(RunWarnings.size(), Sentence);
    }
    RunWarnings += Sentence;
}

void CodeGeneration::ForgetJoinsOfEmptiedWarnings() {
    // Offsets kept from an earlier, emptied text would point into the new text.
    if (RunWarnings.empty()) {
        joinedSentences_.clear();
    }
}

std::string CodeGeneration::RunWarningLines() const {
    std::vector<bool> breakBefore(RunWarnings.size(), false);
    // Only where the sentence still stands: a run may have replaced the text.
    for (const auto& [at, sentence] : joinedSentences_) {
        if (at < RunWarnings.size() && RunWarnings.compare(at, sentence.size(), sentence) == 0) {
            breakBefore[at] = true;
        }
    }
    std::string lines;
    for (std::size_t at = 0; at < RunWarnings.size(); ++at) {
        if (breakBefore[at]) {
            lines += '\n';
        }
        // Each CRLF becomes a single line feed; the increment also skips the LF byte.
        if (RunWarnings.compare(at, 2, "\r\n") == 0) {
            ++at;
            lines += '\n';
        } else {
            lines += RunWarnings[at];
        }
    }
    return lines;
}

const MOXProject& CodeGeneration::Project() const {
    if (!context_->Project) {
        RaiseObjectNotSet("CodeGeneration");
    }
    return *context_->Project;
}
