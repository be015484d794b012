/*
 * Helpers the support-file writers share: template text goes through Globals::RestoreQuotes,
 * project values are quoted by doubling their quotes, and the version, compile and
 * transaction-server key groups are added to a CodeLines in a fixed order.
 */
#include "SupportFileText.h"

#include "CodeGeneration.h"
#include "CodeLines.h"
#include "Globals.h"
#include "ProgramContext.h"
#include "VbError.h"

void Code(CodeLines& lines, std::initializer_list<const char*> texts, const std::string& icon) {
    for (const char* text : texts) {
        // Each text becomes one body line at indent 0, in the order given, all with the same icon.
        lines.Body(0, Globals::RestoreQuotes(text), icon);
    }
}

std::string LineWithValue(const std::string& before, const std::string& value, const std::string& after) {
    // Only the value's quotes are doubled, before the templates are restored, so quotes made from
    // backticks stay single. Example: title My "X" between VersionComments=` and ` gives
    // VersionComments="My ""X""".
    std::string doubled;
    for (char c : value) {
        doubled += c;
        if (c == '"') {
            doubled += '"';
        }
    }
    return Globals::RestoreQuotes(before) + doubled + Globals::RestoreQuotes(after);
}

const JOVClasses& OpenClasses(const ProgramContext& context) {
    // A null Classes pointer goes to RaiseObjectNotSet with "CodeGeneration"; it is dereferenced
    // only when set.
    if (!context.Classes) {
        RaiseObjectNotSet("CodeGeneration");
    }
    return *context.Classes;
}

void WriteVersionKeys(CodeLines& lines, bool autoIncrement, const std::string& productTitle) {
    lines.Hidden("MajorVer=1");
    lines.Hidden("MinorVer=0");
    lines.Hidden("RevisionVer=0");
    lines.Hidden(autoIncrement ? "AutoIncrementVer=1" : "AutoIncrementVer=0");
    lines.Hidden("ServerSupportFiles=0");
    lines.Hidden(LineWithValue("VersionComments=`", productTitle, "`"));
}

void WriteCompileKeys(CodeLines& lines, int startMode, bool version6) {
    for (const char* text : {"CompilationType=0", "OptimizationType=0", "FavorPentiumPro(tm)=0",
                             "CodeViewDebugInfo=0", "NoAliasing=0", "BoundsCheck=0", "OverflowCheck=0",
                             "FlPointCheck=0", "FDIVCheck=0", "UnroundedFP=0"}) {
        lines.Hidden(text);
    }
    lines.Hidden("StartMode=" + std::to_string(startMode));
    lines.Hidden("Unattended=0");
    if (version6) {
        lines.Hidden("Retained=0");
    }
    lines.Hidden("ThreadPerObject=0");
    lines.Hidden("MaxNumberOfThreads=1");
}

void WriteTransactionServerSection(CodeLines& lines) {
    lines.Body("");
    lines.Hidden("[MS Transaction Server]");
    lines.Hidden("AutoRefresh=1");
}
