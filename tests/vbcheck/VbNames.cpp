/*
 * Holds two fixed lower-case word sets, each built once on its first use inside a function-local
 * static. IsKnown answers from the set of names a module may use without declaring them, and
 * IsReserved answers from the set of words no declared name may be. The sets are independent:
 * "dim" is in both, "iif" only in the first, and "rem" only in the second. Lookups are exact, so a
 * caller must lower the case of a name first. ReservedWords also hands out the second set itself,
 * which the test compares word by word with the generator's list.
 */
#include "VbNames.h"

namespace {

// A function-local static is built on the first call and is initialized thread-safely under C++11
// and later. Its use therefore never depends on the order in which other files' globals are
// initialized.
const std::set<std::string>& Names() {
    // Holds built-in types, functions, constants and the ADO and XML names as well as keywords.
    // Each entry counts as declared, so a module's use of adOpenForwardOnly or IIF is not
    // reported.
    static const std::set<std::string> names{
        // Keywords and statements.
        "and", "as", "binary", "boolean", "byref", "byte", "byval", "call", "case", "collection", "compare",
        "const", "currency", "date", "debug", "declare", "dim", "do", "double", "each", "else", "elseif",
        "empty", "end", "enum", "eqv", "erase", "error", "event", "exit", "explicit", "false", "for",
        "friend", "function", "get", "global", "gosub", "goto", "if", "imp", "in", "integer", "is", "let",
        "lib", "like", "long", "loop", "me", "mod", "new", "next", "not", "nothing", "null", "object", "on",
        "option", "optional", "or", "paramarray", "preserve", "private", "property", "public", "raiseevent",
        "redim", "resume", "return", "select", "set", "single", "static", "step", "stop", "string", "sub",
        "then", "to", "true", "type", "typeof", "until", "variant", "wend", "while", "with", "withevents",
        "xor",
        // Functions.
        "abs", "array", "asc", "cbool", "cbyte", "ccur", "cdate", "cdbl", "chr", "cint", "clng",
        "createobject", "csng", "cstr", "cvar", "dateadd", "datediff", "datepart", "dateserial", "day",
        "doevents", "fix", "format", "getobject", "hex", "hour", "iif", "instr", "instrrev", "int", "isarray",
        "isdate", "isempty", "isnull", "isnumeric", "isobject", "join", "lbound", "lcase", "left", "len",
        "ltrim", "mid", "minute", "month", "msgbox", "now", "replace", "right", "round", "rtrim", "second",
        "sgn", "space", "split", "str", "strcomp", "timer", "trim", "typename", "ubound", "ucase", "val",
        "vartype", "year",
        // Objects of the language.
        "app", "err", "screen", "clipboard", "forms", "unload", "load",
        // Constants.
        "vbcr", "vbcrlf", "vblf", "vbtab", "vbnullstring", "vbobjecterror", "vbhourglass", "vbdefault",
        "vbarrow", "vbokonly", "vbyesno", "vbyes", "vbno", "vbcritical", "vbexclamation", "vbinformation",
        "vbquestion", "vbtextcompare", "vbbinarycompare", "vblogeventtypeerror", "vblogeventtypewarning",
        "vblogeventtypeinformation", "logeventtypeconstants", "vblogauto", "vblogoff", "vblogtofile",
        "vblogtont", "vblogoverwrite", "vblogthreadid",
        // ADO.
        "adodb", "adopenforwardonly", "adopenkeyset", "adopendynamic", "adopenstatic", "adlockreadonly",
        "adlockoptimistic", "adlockpessimistic", "adlockbatchoptimistic", "aduseclient", "aduseserver",
        "adcmdtext", "adcmdstoredproc", "adcmdtable", "adparaminput", "adparamoutput", "adparaminputoutput",
        "adparamreturnvalue", "adinteger", "adbigint", "adsmallint", "adtinyint", "adunsignedtinyint",
        "adboolean", "adcurrency", "addate", "addbdate", "addbtimestamp", "addecimal", "adnumeric",
        "addouble", "adsingle", "adchar", "advarchar", "adlongvarchar", "adwchar", "advarwchar",
        "adlongvarwchar", "adbinary", "advarbinary", "adlongvarbinary", "adguid", "advariant", "adempty",
        "adstateopen", "adstateclosed", "adexecutenorecords",
        // XML.
        "domdocument", "ixmldomelement", "ixmldomnode", "ixmldomnodelist", "ixmldomattribute", "msxml2"};
    return names;
}

} // namespace

bool VbNames::IsKnown(const std::string& LowerCaseName) {
    // The lookup is exact, so "Long" is not found and only "long" is.
    return Names().contains(LowerCaseName);
}

const std::set<std::string>& VbNames::ReservedWords() {
    // A name equal to any entry is refused wherever it is declared: as a procedure, property,
    // event, member, argument or local, or as a type. Entries such as "attribute" and "rem" are
    // here but not in the known names, and "endif" is kept apart from "end".
    static const std::set<std::string> words{
        // Statements and declarations.
        "attribute", "call", "case", "close", "const", "declare", "defbool", "defbyte", "defcur", "defdate",
        "defdbl", "defdec", "defint", "deflng", "defobj", "defsng", "defstr", "defvar", "dim", "do", "each",
        "else", "elseif", "end", "endif", "enum", "erase", "error", "event", "exit", "for", "friend",
        "function", "get", "global", "gosub", "goto", "if", "implements", "input", "let", "lock", "loop",
        "lset", "next", "on", "open", "option", "optional", "paramarray", "preserve", "print", "private",
        "property", "public", "put", "raiseevent", "redim", "rem", "resume", "return", "rset", "seek",
        "select", "set", "static", "step", "stop", "sub", "then", "to", "type", "unlock", "until", "wend",
        "while", "with", "withevents", "write",
        // Operators and values.
        "addressof", "and", "eqv", "imp", "is", "like", "mod", "not", "or", "typeof", "xor", "as", "byref",
        "byval", "in", "new", "me", "empty", "false", "true", "nothing", "null",
        // Types, those of the data sources included.
        "any", "binary", "boolean", "byte", "currency", "cursor", "date", "datetime", "decimal", "double",
        "integer", "long", "object", "single", "string", "time", "varchar", "variant",
        // Functions the compiler reads as keywords.
        "cbool", "cbyte", "ccur", "cdate", "cdbl", "cdec", "cint", "clng", "csng", "cstr", "cvar", "cverr",
        "debug", "format", "len", "mid", "scale"};
    return words;
}

bool VbNames::IsReserved(const std::string& LowerCaseName) {
    // Same exact, lower-case lookup as IsKnown, on the reserved set.
    return ReservedWords().contains(LowerCaseName);
}
