/*
 * Checks the Visual Basic module, form, class and project files of a run, and collects findings
 * that each carry a file, a line and a message. ModuleText drops a form's description or a class's
 * header and joins continued lines. ModuleCheck's constructor turns those lines into statements,
 * with literals emptied and comments and labels dropped, and records the names the module declares
 * at its own level. Check then walks the statements, tracking open blocks and the current
 * procedure. CheckRun constructs every module before checking any, so the project-wide names are
 * complete first; it checks project and group files last.
 */
#include "VbModuleChecker.h"

#include "VbNames.h"
#include "names/GeneratedIdentifier.h"
#include "run/GeneratedFiles.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <sstream>

namespace {

// Each byte goes through unsigned char so that std::tolower never sees a negative value for bytes
// above 127.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Only blanks and tabs are trimmed; an empty or all-blank input gives an empty string, e.g. "  a
// b\t" gives "a b".
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Modules are Windows-1252 text: "ß" and "é" are letters of a name.
bool IsIdentifierStart(char c) {
    return IsWindows1252Letter(c) || c == '_';
}

// Digits are allowed after the first character only; IsIdentifierStart rejects them.
bool IsIdentifierChar(char c) {
    return IsWindows1252Letter(c) || (c >= '0' && c <= '9') || c == '_';
}

// The words of a statement in lower case, split at blanks.
std::vector<std::string> Words(const std::string& statement) {
    std::istringstream stream(Lower(statement));
    std::vector<std::string> words;
    std::string word;
    // operator>> skips any run of whitespace, so no empty words are produced.
    while (stream >> word) {
        words.push_back(word);
    }
    return words;
}

// Compares exactly, so the words must already be lower case; a statement shorter than start fails,
// e.g. {"select"} against {"select","case"} is false.
bool StartsWithWords(const std::vector<std::string>& words, std::initializer_list<const char*> start) {
    std::size_t i = 0;
    for (const char* word : start) {
        if (i >= words.size() || words[i] != word) {
            return false;
        }
        ++i;
    }
    return true;
}

// One statement of code: string literals emptied, comments removed.
struct Statement {
    // The number of the first physical line the statement came from.
    int Line = 0;
    std::string Code;
};

// Empties string literals (their quotes stay) and cuts a comment off.
std::string CodeOf(const std::string& line) {
    std::string code;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // A doubled quote inside a literal toggles twice, so the literal stays empty: x = "a""b"
        // becomes x = """".
        if (c == '"') {
            quoted = !quoted;
            code += c;
        } else if (quoted) {
            continue;
        } else if (c == '\'') {
            break;
        } else {
            code += c;
        }
    }
    const std::string trimmed = Trim(code);
    // Only "Rem" followed by a blank makes the line all comment; "Remark" or a bare "Rem" is kept
    // as code.
    return Lower(trimmed.substr(0, 4)) == "rem " ? std::string() : trimmed;
}

// Splits code at colons that are not part of ":=".
std::vector<std::string> SplitStatements(const std::string& code) {
    std::vector<std::string> parts;
    std::string part;
    bool quoted = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '"') {
            quoted = !quoted;
        }
        // "Retry: Foo a:=1" splits into "Retry" and "Foo a:=1". The last part is always pushed, so
        // empty code yields one empty string.
        if (c == ':' && !quoted && (i + 1 >= code.size() || code[i + 1] != '=')) {
            parts.push_back(Trim(part));
            part.clear();
            continue;
        }
        part += c;
    }
    parts.push_back(Trim(part));
    return parts;
}

// A construct that has been opened and is waiting for its closing statement, with the line that
// opened it.
struct Block {
    std::string
        Kind; // "if", "for", "do", "while", "with", "select", "sub", "function", "property", "enum", "type"
    int Line = 0;
};

struct Declared {
    std::string Type; // lower case, empty when none
};

// The procedure that Check is currently inside; Locals holds its parameters and local
// declarations, keyed by lower-case name.
struct Procedure {
    std::string Name;
    int Line = 0;
    std::map<std::string, Declared> Locals;
};

// The file's code lines after its description header, continuation lines
// joined, with the number of the first physical line of each.
class ModuleText {
public:
    ModuleText(const std::string& file, const std::string& text, std::vector<VbFinding>& findings) {
        std::vector<std::string> physical;
        std::istringstream stream(text);
        std::string line;
        while (std::getline(stream, line)) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            physical.push_back(line);
        }
        const std::size_t start = CodeStart(file, physical);
        for (std::size_t i = start; i < physical.size(); ++i) {
            const int number = static_cast<int>(i) + 1;
            std::string joined = physical[i];
            // EndsInContinuation is tested again after each join, so chains of several continued
            // lines collapse into one entry.
            while (EndsInContinuation(joined)) {
                joined.erase(joined.size() - 1);
                if (i + 1 >= physical.size() || Trim(physical[i + 1]).empty()) {
                    findings.push_back({file, number, "a line continuation with no line after it"});
                    break;
                }
                joined += " " + physical[++i];
            }
            Lines.push_back({number, joined});
        }
    }

    // Pairs of the first physical line number and the joined text, comments still included.
    std::vector<std::pair<int, std::string>> Lines;
    std::set<std::string> Controls; // names of a form's controls

private:
    // Going through CodeOf means that an underscore inside a literal or a comment does not count;
    // the blank that must come before it keeps a name such as "a_" from counting.
    static bool EndsInContinuation(const std::string& line) {
        const std::string code = CodeOf(line);
        return code == "_" || code.ends_with(" _");
    }

    // A form's description (Begin ... End) and a class's header (VERSION,
    // BEGIN ... END) are no code.
    std::size_t CodeStart(const std::string& file, const std::vector<std::string>& physical) {
        const std::string kind = Lower(file.substr(file.rfind('.') + 1));
        std::size_t i = 0;
        if (kind == "frm") {
            int depth = 0;
            bool begun = false;
            for (; i < physical.size(); ++i) {
                const std::vector<std::string> words = Words(physical[i]);
                // Begin/End pairs nest, so depth counts them. The third word of each Begin line is
                // taken as a control's name, lower case, which also adds the form's own name.
                if (!words.empty() && words[0] == "begin") {
                    ++depth;
                    begun = true;
                    if (words.size() > 2) {
                        Controls.insert(words[2]);
                    }
                } else if (words.size() == 1 && words[0] == "end") {
                    --depth;
                }
                // Code starts after the End that brings depth back to zero; if that never happens,
                // i reaches the end and the form yields no code lines.
                if (begun && depth == 0) {
                    return i + 1;
                }
            }
            return i;
        }
        // The header is recognised only when the first line begins with upper-case "VERSION", and
        // it ends at the first line that is exactly "END". Without such a line the loop ends and
        // the whole file is taken as code.
        if (kind == "cls" && !physical.empty() && physical[0].starts_with("VERSION")) {
            for (; i < physical.size(); ++i) {
                if (Trim(physical[i]) == "END") {
                    return i + 1;
                }
            }
        }
        return 0;
    }
};

// Parses a declaration list ("a as Long, b(3) as New X") into names and types.
std::vector<std::pair<std::string, std::string>> DeclaredNames(const std::string& list) {
    std::vector<std::pair<std::string, std::string>> names;
    std::vector<std::string> items;
    std::string item;
    int depth = 0;
    for (char c : list) {
        // Commas inside parentheses, as in "b(1, 2)", must not split items, so depth tracks
        // nesting.
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        if (c == ',' && depth == 0) {
            items.push_back(item);
            item.clear();
        } else {
            item += c;
        }
    }
    items.push_back(item);
    for (const std::string& each : items) {
        std::vector<std::string> words = Words(each);
        static const std::set<std::string> modifiers{"optional", "byval", "byref", "paramarray",
                                                     "withevents"};
        while (!words.empty() && modifiers.contains(words[0])) {
            words.erase(words.begin());
        }
        if (words.empty()) {
            continue;
        }
        // A declaration that lost its name (an unnamed wrapper class) begins with "as".
        const std::size_t typeFrom = words[0] == "as" ? 0 : 1;
        // The name is cut at "(" and at "=", then trailing suffix characters are dropped: "b(3) as
        // new x" gives ("b", "x") and "s$" gives ("s", "").
        std::string name = typeFrom == 0 ? std::string() : words[0].substr(0, words[0].find('('));
        name = name.substr(0, name.find('='));
        while (!name.empty() && !IsIdentifierChar(name.back())) {
            name.pop_back();
        }
        std::string type;
        // The first "as" after the name decides the type; an "as" that is the last word leaves the
        // type empty.
        for (std::size_t i = typeFrom; i + 1 < words.size(); ++i) {
            if (words[i] == "as") {
                // "as New" with no type after it declares none.
                type = words[i + 1] != "new" ? words[i + 1] : i + 2 < words.size() ? words[i + 2] : "";
                // Cuts off punctuation glued to the type word, e.g. "long)" becomes "long".
                type = type.substr(0, type.find_first_of("=,)"));
                break;
            }
        }
        names.emplace_back(name, type);
    }
    return names;
}

// The text between a header's first "(" and its matching ")".
std::string ParameterText(const std::string& header) {
    const auto open = header.find('(');
    if (open == std::string::npos) {
        return {};
    }
    // "Sub f(a(1), b)" gives "a(1), b"; with no matching ")" the rest of the header is returned.
    int depth = 0;
    for (std::size_t i = open; i < header.size(); ++i) {
        depth += header[i] == '(' ? 1 : header[i] == ')' ? -1 : 0;
        if (depth == 0) {
            return header.substr(open + 1, i - open - 1);
        }
    }
    return header.substr(open + 1);
}

// The kind and name of a procedure header, or nothing.
std::optional<std::pair<std::string, std::string>> ProcedureHeader(const std::vector<std::string>& words) {
    // Scope words are skipped first. A Property needs Get, Let or Set before its name, and the
    // name is cut at "(". For example "public property get value() as long" gives ("property",
    // "value"), while "end sub" and "declare sub ..." give nothing.
    std::size_t i = 0;
    while (i < words.size() &&
           (words[i] == "public" || words[i] == "private" || words[i] == "friend" || words[i] == "static")) {
        ++i;
    }
    if (i + 1 >= words.size()) {
        return std::nullopt;
    }
    std::string kind = words[i];
    std::size_t nameAt = i + 1;
    if (kind == "property") {
        if (words[i + 1] != "get" && words[i + 1] != "let" && words[i + 1] != "set") {
            return std::nullopt;
        }
        nameAt = i + 2;
    } else if (kind != "sub" && kind != "function") {
        return std::nullopt;
    }
    if (nameAt >= words.size()) {
        return std::nullopt;
    }
    const std::string& word = words[nameAt];
    return std::make_pair(kind, word.substr(0, word.find('(')));
}

bool IsPublicHeader(const std::vector<std::string>& words) {
    // Any header not starting with Private counts as public, including Friend and Static headers.
    return words.empty() || words[0] != "private";
}

// What may stand between procedures: declarations and options.
bool IsModuleLevelStatement(const std::vector<std::string>& words) {
    static const std::set<std::string> starts{"dim",    "private", "public",     "global",  "const",
                                              "option", "enum",    "type",       "declare", "event",
                                              "friend", "static",  "implements", "defint",  "deflng"};
    return words.empty() || starts.contains(words[0]);
}

// The types to which Set must not assign; Object and Variant are deliberately not among them.
bool IsScalarType(const std::string& type) {
    static const std::set<std::string> scalars{"boolean", "byte",     "integer", "long",  "single",
                                               "double",  "currency", "date",    "string"};
    return scalars.contains(type);
}

// The reserved words that name a type.
bool IsTypeKeyword(const std::string& type) {
    return IsScalarType(type) || type == "object" || type == "variant";
}

// The longest name the compiler takes.
constexpr std::size_t MaxNameLength = 255;

// What a module declares at its own level.
struct ModuleNames {
    std::string Name;
    // Module variables, constants, enum members and form controls, keyed by lower-case name with
    // their declared type.
    std::map<std::string, Declared> Members;
    // Names of Sub, Function and Property headers, plus Declare and Event names.
    std::set<std::string> Procedures;
    std::set<std::string> Public; // what other modules of the project see
};

// Collects a module's statements and names on construction; Check then reports findings into the
// shared vector. The vector passed as findings must outlive the object, and the project names
// given to Check are read only while Check runs.
class ModuleCheck {
public:
    // text_ is built from file_, which works because file_ is declared before text_ and so is
    // initialized first.
    ModuleCheck(std::string file, const std::string& text, bool fragment, std::vector<VbFinding>& findings)
        : file_(std::move(file)), fragment_(fragment), findings_(findings), text_(file_, text, findings) {
        for (const auto& [line, raw] : text_.Lines) {
            const std::string code = CodeOf(raw);
            // Option Explicit, which turns on the undeclared-name check, is only recognised when
            // it is the whole line.
            if (code.empty() || Lower(code).starts_with("attribute ")) {
                continue;
            }
            if (Lower(code) == "option explicit") {
                explicit_ = true;
                continue;
            }
            const std::vector<std::string> parts = SplitStatements(code);
            for (std::size_t i = 0; i < parts.size(); ++i) {
                // A label: a name alone before the first colon.
                const bool label = i == 0 && parts.size() > 1 && Words(parts[0]).size() == 1 &&
                                   std::all_of(parts[0].begin(), parts[0].end(), IsIdentifierChar);
                if (!parts[i].empty() && !label) {
                    statements_.push_back({line, parts[i]});
                }
            }
        }
        // Controls become members with no type, so Known accepts them and CheckSetTarget finds no
        // scalar type for them.
        for (const std::string& control : text_.Controls) {
            names_.Members[control] = {};
        }
        CollectNames();
    }

    const ModuleNames& Names() const { return names_; }

    void Check(const std::set<std::string>& projectNames) {
        // Kept as a pointer for Known; it is set here, before any statement reaches
        // CheckIdentifiers.
        projectNames_ = &projectNames;
        std::vector<Block> blocks;
        std::optional<Procedure> procedure;
        for (const Statement& statement : statements_) {
            CheckAsWithoutType(statement);
            const std::vector<std::string> words = Words(statement.Code);
            // A header first closes any block left open, reporting only the innermost, then opens
            // its own block. Its parameters become locals and are checked as declared names.
            if (const auto header = ProcedureHeader(words)) {
                if (!blocks.empty()) {
                    Report(statement.Line, "a procedure begins inside the " + blocks.back().Kind +
                                               " opened on line " + std::to_string(blocks.back().Line));
                    blocks.clear();
                }
                blocks.push_back({header->first, statement.Line});
                procedure = Procedure{header->second, statement.Line, {}};
                for (const auto& [name, type] : DeclaredNames(ParameterText(statement.Code))) {
                    procedure->Locals[name] = {type};
                    CheckDeclaredName(statement.Line, name, type);
                }
                continue;
            }
            // TrackBlocks runs for every statement that is not a header, so blocks are followed
            // even for statements that are also checked as procedure code. End Sub, End Function
            // or End Property leaves the procedure, even when it closed a mismatched block.
            if (TrackBlocks(statement, words, blocks) && words.size() > 1 && words[0] == "end" &&
                (words[1] == "sub" || words[1] == "function" || words[1] == "property")) {
                procedure.reset();
                continue;
            }
            if (procedure) {
                CheckProcedureStatement(statement, words, *procedure);
            } else if (blocks.empty() && !fragment_ && !IsModuleLevelStatement(words)) {
                Report(statement.Line, "a statement outside any procedure");
            }
        }
        // Blocks still open at the end are reported at the line that opened them.
        for (const Block& block : blocks) {
            Report(block.Line, "the " + block.Kind + " opened here is never closed");
        }
        // In fragment mode an empty list stands in, so no module-level names are checked. A name's
        // type comes from Members; procedures are not in Members and get none.
        for (const auto& [line, name] : fragment_ ? decltype(moduleLevelNames_){} : moduleLevelNames_) {
            CheckDeclaredName(line, name, names_.Members.contains(name) ? names_.Members.at(name).Type : "");
        }
    }

private:
    void Report(int line, const std::string& message) { findings_.push_back({file_, line, message}); }

    // A name the module declares, and its type: no word the language
    // reserves, other than a type's, and a name of at most 255 characters.
    void CheckDeclaredName(int line, const std::string& name, const std::string& type) {
        if (VbNames::IsReserved(Lower(name))) {
            Report(line, "\"" + name + "\" is a word Visual Basic reserves");
        } else if (name.size() > MaxNameLength) {
            Report(line, "a name is longer than " + std::to_string(MaxNameLength) + " characters");
        }
        // A type word that is reserved only counts when it is not one of the type keywords, so
        // "Long" or "Variant" passes.
        if (VbNames::IsReserved(Lower(type)) && !IsTypeKeyword(Lower(type))) {
            Report(line, "the type \"" + type + "\" is a word Visual Basic reserves");
        }
    }

    // A second pass over the statements records module-level names. inProcedure skips procedure
    // bodies, and inEnum treats each line up to End Enum as a public member.
    void CollectNames() {
        bool inProcedure = false;
        bool inEnum = false;
        for (const Statement& statement : statements_) {
            const std::vector<std::string> words = Words(statement.Code);
            if (words.empty()) {
                continue;
            }
            if (const auto header = ProcedureHeader(words)) {
                names_.Procedures.insert(header->second);
                moduleLevelNames_.emplace_back(statement.Line, header->second);
                if (IsPublicHeader(words)) {
                    names_.Public.insert(header->second);
                }
                inProcedure = true;
                continue;
            }
            // Only End Sub, End Function or End Property clears inProcedure, and only End Enum
            // clears inEnum; "End If" and the like leave both as they are.
            if (words[0] == "end" && words.size() > 1) {
                inProcedure =
                    inProcedure && words[1] != "sub" && words[1] != "function" && words[1] != "property";
                inEnum = inEnum && words[1] != "enum";
                continue;
            }
            if (inProcedure) {
                continue;
            }
            if (inEnum) {
                // "Red = 1" gives the member "red".
                const std::string member = words[0].substr(0, words[0].find('='));
                names_.Members[member] = {};
                moduleLevelNames_.emplace_back(statement.Line, member);
                names_.Public.insert(member);
                continue;
            }
            // inEnum is passed by reference so that an Enum header met here turns member
            // collection on.
            CollectModuleDeclaration(statement, words, inEnum);
        }
    }

    void CollectModuleDeclaration(const Statement& statement, const std::vector<std::string>& words,
                                  bool& inEnum) {
        std::size_t i = 0;
        bool isPublic = false;
        // Leading Public, Private, Global, Dim and Const are skipped and counted; Public or Global
        // makes the declared names public, so "Private Const" names stay private.
        while (i < words.size() && (words[i] == "public" || words[i] == "private" || words[i] == "global" ||
                                    words[i] == "dim" || words[i] == "const")) {
            isPublic = isPublic || words[i] == "public" || words[i] == "global";
            ++i;
        }
        // With nothing skipped, only a bare "Enum" header matters. Lines such as "Option",
        // "Implements", a bare "Declare" or a Type's fields add no names.
        if (i == 0 || i >= words.size()) {
            if (!words.empty() && words[0] == "enum") {
                inEnum = true;
            }
            return;
        }
        if (words[i] == "enum" || words[i] == "type") {
            inEnum = words[i] == "enum";
            return;
        }
        // A Declare's name follows Sub or Function, two words on, and an Event's name directly
        // follows it: "private declare function gettickcount lib ..." records "gettickcount".
        if (words[i] == "event" || words[i] == "declare") {
            const std::size_t nameAt = words[i] == "declare" ? i + 2 : i + 1;
            if (nameAt < words.size()) {
                names_.Procedures.insert(words[nameAt].substr(0, words[nameAt].find('(')));
                moduleLevelNames_.emplace_back(statement.Line,
                                               words[nameAt].substr(0, words[nameAt].find('(')));
            }
            return;
        }
        // The declaration list is what follows the modifiers in the original text.
        std::string list = statement.Code;
        for (std::size_t skipped = 0; skipped < i; ++skipped) {
            list = Trim(list.substr(list.find(' ') + 1));
        }
        for (const auto& [name, type] : DeclaredNames(list)) {
            names_.Members[name] = {type};
            moduleLevelNames_.emplace_back(statement.Line, name);
            if (isPublic) {
                names_.Public.insert(name);
            }
        }
    }

    // Follows the statement's effect on the open blocks; false when the
    // statement opens or closes none.
    bool TrackBlocks(const Statement& statement, const std::vector<std::string>& words,
                     std::vector<Block>& blocks) {
        if (words.empty()) {
            return false;
        }
        const std::string& first = words[0];
        const auto open = [&](const std::string& kind) {
            blocks.push_back({kind, statement.Line});
            return true;
        };
        const auto close = [&](const std::string& kind, const std::string& closing) {
            if (blocks.empty()) {
                Report(statement.Line, closing + " closes nothing");
            } else if (blocks.back().Kind != kind) {
                Report(statement.Line, closing + " closes the " + blocks.back().Kind + " opened on line " +
                                           std::to_string(blocks.back().Line));
                // The blocks up to the one it belongs to are reported once, here.
                const auto own = std::find_if(blocks.rbegin(), blocks.rend(),
                                              [&kind](const Block& block) { return block.Kind == kind; });
                blocks.erase(own == blocks.rend() ? blocks.end() - 1 : std::prev(own.base()), blocks.end());
            } else {
                blocks.pop_back();
            }
            return true;
        };
        // Only tests the innermost block; the block list is left unchanged.
        const auto inside = [&](const std::string& kind, const std::string& word) {
            if (blocks.empty() || blocks.back().Kind != kind) {
                Report(statement.Line, word + " outside its " + kind);
            }
            return true;
        };
        if (first == "if") {
            // A single-line If has code after Then and opens nothing; only an If whose last word
            // is Then opens a block.
            return words.back() == "then" ? open("if") : false;
        }
        if (first == "elseif") {
            return inside("if", "ElseIf");
        }
        // "Else" followed by code on the same line is not checked here.
        if (first == "else" && words.size() == 1) {
            return inside("if", "Else");
        }
        if (first == "for") {
            return open("for");
        }
        if (first == "next") {
            return close("for", "Next");
        }
        // The first word decides the block, so "Do While x" opens a do, and "Loop While x" closes
        // it.
        if (first == "do") {
            return open("do");
        }
        if (first == "loop") {
            return close("do", "Loop");
        }
        if (first == "while") {
            return open("while");
        }
        if (first == "wend") {
            return close("while", "Wend");
        }
        if (first == "with") {
            return open("with");
        }
        if (StartsWithWords(words, {"select", "case"})) {
            return open("select");
        }
        if (first == "case") {
            return inside("select", "Case");
        }
        if (first == "enum" || StartsWithWords(words, {"public", "enum"}) ||
            StartsWithWords(words, {"private", "enum"})) {
            return open("enum");
        }
        // Maps the word after End to the kind it closes; a bare "End" opens or closes nothing.
        if (first == "end" && words.size() > 1) {
            static const std::map<std::string, std::string> closings{
                {"if", "if"},     {"with", "with"},         {"select", "select"},
                {"sub", "sub"},   {"function", "function"}, {"property", "property"},
                {"enum", "enum"}, {"type", "type"}};
            const auto kind = closings.find(words[1]);
            if (kind != closings.end()) {
                return close(kind->second, "End " + words[1]);
            }
        }
        return false;
    }

    void CheckAsWithoutType(const Statement& statement) {
        const std::string code = Lower(statement.Code);
        // A match followed by an identifier character, as in " ascii", is skipped. Otherwise the
        // finding is reported when the next non-blank character is the end, ",", ")" or "=", e.g.
        // "Dim a As, b" or "Function F() As".
        for (std::size_t at = code.find(" as"); at != std::string::npos; at = code.find(" as", at + 1)) {
            const std::size_t after = at + 3;
            if (after < code.size() && IsIdentifierChar(code[after])) {
                continue;
            }
            const std::size_t next = code.find_first_not_of(' ', after);
            if (next == std::string::npos || code[next] == ',' || code[next] == ')' || code[next] == '=') {
                Report(statement.Line, "\"as\" is followed by no type");
            }
        }
    }

    void CheckProcedureStatement(const Statement& statement, const std::vector<std::string>& words,
                                 Procedure& procedure) {
        if (words.empty()) {
            return;
        }
        // The declaration list is the text after the first blank, with "Preserve " (nine
        // characters) removed for ReDim. Dim, Static and Const stop here, while ReDim goes on to
        // the identifier check after its names are added as locals.
        if (words[0] == "dim" || words[0] == "static" || words[0] == "const" || words[0] == "redim") {
            std::string list = Trim(statement.Code.substr(statement.Code.find(' ') + 1));
            if (Lower(list).starts_with("preserve ")) {
                list = Trim(list.substr(9));
            }
            for (const auto& [name, type] : DeclaredNames(list)) {
                procedure.Locals[name] = {type};
                CheckDeclaredName(statement.Line, name, type);
            }
            if (words[0] != "redim") {
                return;
            }
        }
        if (words[0] == "set") {
            CheckSetTarget(statement, procedure);
        }
        // Undeclared names are looked for only under Option Explicit and never in fragment mode.
        if (fragment_ || !explicit_) {
            return;
        }
        CheckIdentifiers(statement, procedure);
    }

    // Locals take precedence over module members of the same name; the name must already be lower
    // case.
    std::optional<Declared> Find(const std::string& name, const Procedure& procedure) const {
        if (const auto local = procedure.Locals.find(name); local != procedure.Locals.end()) {
            return local->second;
        }
        if (const auto member = names_.Members.find(name); member != names_.Members.end()) {
            return member->second;
        }
        return std::nullopt;
    }

    void CheckSetTarget(const Statement& statement, const Procedure& procedure) {
        // Skips the three letters of "Set". Only a plain name directly followed by "=" is tested,
        // so "Set obj.Prop = x" is passed over. "Set n = Nothing" with n As Long is reported.
        const std::string rest = Trim(statement.Code.substr(3));
        std::size_t end = 0;
        while (end < rest.size() && IsIdentifierChar(rest[end])) {
            ++end;
        }
        const std::string after = Trim(rest.substr(end));
        if (end == 0 || after.empty() || after[0] != '=') {
            return;
        }
        const auto declared = Find(Lower(rest.substr(0, end)), procedure);
        if (declared && IsScalarType(declared->Type)) {
            Report(statement.Line,
                   "Set assigns to " + rest.substr(0, end) + ", which is a " + declared->Type);
        }
    }

    bool Known(const std::string& name, const Procedure& procedure) const {
        // The procedure's own name is accepted so that assigning a function's result is not
        // reported.
        return name == Lower(procedure.Name) || Find(name, procedure) || names_.Procedures.contains(name) ||
               projectNames_->contains(name) || VbNames::IsKnown(name);
    }

    void CheckIdentifiers(const Statement& statement, const Procedure& procedure) {
        const std::string& code = statement.Code;
        std::string previousWord;
        char previousChar = ' ';
        for (std::size_t i = 0; i < code.size();) {
            const char c = code[i];
            // Literals were emptied by CodeOf, so this jumps to the closing quote.
            if (c == '"') {
                i = code.find('"', i + 1) + 1;
                previousChar = '"';
                continue;
            }
            if (c == '[') {
                i = code.find(']', i);
                i = i == std::string::npos ? code.size() : i + 1;
                previousChar = ']';
                continue;
            }
            // Blanks leave previousChar unchanged, so "obj . Value" still counts as member access;
            // any other punctuation clears previousWord.
            if (!IsIdentifierStart(c)) {
                if (c != ' ') {
                    previousChar = c;
                    previousWord.clear();
                }
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < code.size() && IsIdentifierChar(code[end])) {
                ++end;
            }
            const std::string word = Lower(code.substr(i, end - i));
            std::size_t next = end;
            // A type suffix such as "$" or "%" after the name is stepped over.
            if (next < code.size() && std::string_view("$%&#@").find(code[next]) != std::string_view::npos) {
                ++next;
            }
            const std::size_t following = code.find_first_not_of(' ', next);
            const bool namedArgument =
                following != std::string::npos && code.compare(following, 2, ":=") == 0;
            // Words after "." or "!", before ":=", after "&" for "&H1F" or "&O17", and after As,
            // New, GoTo, GoSub, Resume, RaiseEvent or Event are not checked. In "x = obj.Value +
            // Len(s)", x, obj, Len and s are looked up, and Value is not.
            const bool member = previousChar == '.' || previousChar == '!';
            const bool hexDigits = previousChar == '&' && (word[0] == 'h' || word[0] == 'o');
            static const std::set<std::string> namingWords{"as",     "new",        "goto", "gosub",
                                                           "resume", "raiseevent", "event"};
            if (!member && !namedArgument && !hexDigits && !namingWords.contains(previousWord) &&
                !std::isdigit(static_cast<unsigned char>(code[i])) && !Known(word, procedure)) {
                Report(statement.Line, "\"" + code.substr(i, end - i) + "\" is not declared");
            }
            previousWord = word;
            // Marks that a word came last, so a following word is not taken for a member.
            previousChar = 'a';
            i = next;
        }
    }

    std::string file_;
    bool fragment_;
    // Shared with the caller, which owns the vector.
    std::vector<VbFinding>& findings_;
    // Each name declared at the module's level, with the line declaring it.
    std::vector<std::pair<int, std::string>> moduleLevelNames_;
    ModuleText text_;
    bool explicit_ = false;
    std::vector<Statement> statements_;
    ModuleNames names_;
    // Null until Check sets it.
    const std::set<std::string>* projectNames_ = nullptr;
};

std::string Extension(const std::string& file) {
    // Lower-case text after the last dot, or empty when there is no dot.
    const auto dot = file.rfind('.');
    return dot == std::string::npos ? std::string() : Lower(file.substr(dot + 1));
}

bool IsModule(const std::string& file) {
    const std::string kind = Extension(file);
    return kind == "cls" || kind == "bas" || kind == "frm";
}

// The VB_Name of a module: the name other modules use for it.
std::string ModuleName(const std::string& text) {
    // The key is matched with its exact case, and the result is lower case; with no closing quote
    // the rest of the text is taken.
    const std::string key = "Attribute VB_Name = \"";
    const auto at = text.find(key);
    if (at == std::string::npos) {
        return {};
    }
    const auto start = at + key.size();
    return Lower(text.substr(start, text.find('"', start) - start));
}

// Each line of a project or group file that names a module or project file.
void CheckProjectLines(const std::string& file, const std::string& text, const std::set<std::string>& written,
                       std::vector<VbFinding>& findings) {
    std::istringstream stream(text);
    std::string line;
    int number = 0;
    while (std::getline(stream, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const auto equals = line.find('=');
        if (equals == std::string::npos) {
            continue;
        }
        const std::string key = Lower(line.substr(0, equals));
        std::string value = line.substr(equals + 1);
        if (key == "class" || key == "module") {
            value = Trim(value.substr(value.find(';') + 1));
        } else if (key != "form" && key != "project" && key != "startupproject") {
            continue;
        }
        // The lines are Windows-1252 text; the files' names on disk are UTF-8.
        if (!written.contains(Lower(DiskFileName(value)))) {
            findings.push_back({file, number, "names the file " + value + ", which the run did not write"});
        }
    }
}

} // namespace

std::string ToText(const VbFinding& finding) {
    // Gives "file:line: message".
    return finding.File + ":" + std::to_string(finding.Line) + ": " + finding.Message;
}

// One finding per line, each ending in a newline; no findings give an empty string.
std::string ToText(const std::vector<VbFinding>& findings) {
    std::string text;
    for (const VbFinding& finding : findings) {
        text += ToText(finding) + "\n";
    }
    return text;
}

// Constructing every module first collects all names, so projectNames is complete before any
// Check. Each module's VB_Name goes in, but only .bas modules add their public names. written
// holds every file name in lower case, non-modules included, so project files are checked last
// against the full set. The map is ordered, so findings follow file names, and findings from
// joining lines come before those from Check.
std::vector<VbFinding> VbModuleChecker::CheckRun(const std::map<std::string, std::string>& Files) const {
    std::vector<VbFinding> findings;
    std::set<std::string> written;
    std::set<std::string> projectNames;
    std::vector<std::unique_ptr<ModuleCheck>> modules;
    for (const auto& [file, text] : Files) {
        written.insert(Lower(file));
        if (!IsModule(file)) {
            continue;
        }
        modules.push_back(std::make_unique<ModuleCheck>(file, text, false, findings));
        projectNames.insert(ModuleName(text));
        if (Extension(file) == "bas") {
            const ModuleNames& names = modules.back()->Names();
            projectNames.insert(names.Public.begin(), names.Public.end());
        }
    }
    for (const auto& module : modules) {
        module->Check(projectNames);
    }
    for (const auto& [file, text] : Files) {
        if (Extension(file) == "vbp" || Extension(file) == "vbg") {
            CheckProjectLines(file, text, written, findings);
        }
    }
    return findings;
}

// The empty temporary set lives until Check returns, which is as long as the pointer to it is
// used.
std::vector<VbFinding> VbModuleChecker::CheckFragment(const std::string& File,
                                                      const std::string& Text) const {
    std::vector<VbFinding> findings;
    ModuleCheck module(File, Text, true, findings);
    module.Check({});
    return findings;
}
