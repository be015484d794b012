#include "Procedures.h"

#include "BooleanWords.h"
#include "DirectiveFrame.h"
#include "DirectiveNodes.h"
#include "ErrorInformation.h"
#include "SameName.h"
#include "db/Hexadecimal.h"
#include "db/Utf16.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace JOVCS {
namespace {

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// A number as the language reads it from text: blanks around it, a sign, a
// fraction or an exponent allowed, rounded half to even ("60.0" and " 60" are
// 60, "2.5" is 2); none where the text is no number.
std::optional<double> RoundedNumber(std::string_view text) {
    text = TrimBlanks(text);
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        text.remove_prefix(1);
    }
    double number = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), number, std::chars_format::general);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(number)) {
        return std::nullopt;
    }
    return std::nearbyint(negative ? -number : number);
}

bool FitsInt32(double number) {
    return number >= std::numeric_limits<std::int32_t>::min() &&
           number <= std::numeric_limits<std::int32_t>::max();
}

// A number as the language converts text to a 32-bit integer; none where the
// text is no number or the number does not fit.
std::optional<std::int32_t> WholeNumber(std::string_view text) {
    const std::optional<double> number = RoundedNumber(text);
    if (!number || !FitsInt32(*number)) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*number);
}

// A whole number that a directive gives as a 32-bit integer: a text that is
// no number, and a number beyond 32 bits, are each refused as what they are.
std::int32_t WholeNumber(std::string_view text, const std::string& what) {
    const std::optional<double> number = RoundedNumber(text);
    if (!number) {
        InvalidDirective(what + " \"" + std::string(text) + "\" is not a whole number.");
    }
    if (!FitsInt32(*number)) {
        const bool large = *number > 0;
        InvalidDirective(what + " \"" + std::string(text) + "\" is too " + (large ? "large" : "small") +
                         ": it is " + (large ? "at most " : "at least ") +
                         std::to_string(large ? std::numeric_limits<std::int32_t>::max()
                                              : std::numeric_limits<std::int32_t>::min()) +
                         ".");
    }
    return static_cast<std::int32_t>(*number);
}

// True and False in any letter case, or a number, which is true unless 0.
bool BooleanOf(std::string_view text, const std::string& what) {
    if (const std::string_view word = TrimBlanks(text);
        platform::SameName(word, "True") || platform::SameName(word, "False")) {
        return platform::SameName(word, "True");
    }
    const std::optional<std::int32_t> number = WholeNumber(text);
    if (!number) {
        InvalidDirective(what + " \"" + std::string(text) + "\" is not True or False.");
    }
    return *number != 0;
}

// NS and PC: empty for 0, else 0 to 255.
unsigned char ByteOf(std::string_view text, const std::string& what) {
    if (text.empty()) {
        return 0;
    }
    const std::int32_t number = WholeNumber(text, what);
    if (number < 0 || number > 255) {
        InvalidDirective(what + " \"" + std::string(text) + "\" is not between 0 and 255.");
    }
    return static_cast<unsigned char>(number);
}

std::string LocalName(pugi::xml_node element) {
    const std::string_view name = element.name();
    const std::size_t colon = name.find(':');
    return std::string(colon == std::string_view::npos ? name : name.substr(colon + 1));
}

db::Parameter ParameterOf(pugi::xml_node element) {
    db::Parameter parameter;
    parameter.Name = LocalName(element);
    const std::string what = "The parameter " + parameter.Name;
    const std::string V = RequiredAttribute(element, "V");
    const std::int32_t D = WholeNumber(RequiredAttribute(element, "D"), what + "'s direction");
    const std::int32_t T = WholeNumber(RequiredAttribute(element, "T"), what + "'s data type");
    const std::string SZ = RequiredAttribute(element, "SZ");
    const std::string NS = RequiredAttribute(element, "NS");
    const std::string PC = RequiredAttribute(element, "PC");
    if (D < 1 || D > 4) {
        InvalidDirective(what + " has the direction " + std::to_string(D) + ", which is not 1, 2, 3 or 4.");
    }
    parameter.Value = V;
    parameter.Direction = static_cast<db::ParameterDirection>(D);
    parameter.Type = T;
    parameter.Size =
        SZ.empty() ? static_cast<long>(db::ToUtf16(V).size()) : WholeNumber(SZ, what + "'s size");
    parameter.NumericScale = ByteOf(NS, what + "'s numeric scale");
    parameter.Precision = ByteOf(PC, what + "'s precision");
    return parameter;
}

std::vector<db::Parameter> ParametersOf(pugi::xml_node container) {
    std::vector<db::Parameter> parameters;
    for (pugi::xml_node element : container.children()) {
        RequireElement(element, "The parameter container");
        parameters.push_back(ParameterOf(element));
    }
    return parameters;
}

bool IsBinary(const db::Parameter& parameter) {
    return parameter.Type == db::AdoType::Binary || parameter.Type == db::AdoType::VarBinary ||
           parameter.Type == db::AdoType::LongVarBinary;
}

// The text written back for a parameter's value: ":Null:" for Null, and a
// binary value whole, in hexadecimal.
std::string WrittenBack(const db::Parameter& parameter) {
    if (!parameter.Value) {
        return NullValue;
    }
    if (parameter.Type == db::AdoType::Boolean) {
        return *BooleanWord(parameter.Value);
    }
    return IsBinary(parameter) ? db::Hexadecimal(*parameter.Value) : *parameter.Value;
}

void WriteBack(pugi::xml_node container, const std::vector<db::Parameter>& parameters) {
    for (const db::Parameter& parameter : parameters) {
        const auto named = [&](pugi::xml_node element) { return LocalName(element) == parameter.Name; };
        if (pugi::xml_node element = container.find_child(named)) {
            element.attribute("V").set_value(WrittenBack(parameter).c_str());
        }
    }
}

// The procedure a directive names, among those the data source lists as the
// application's, by its schema-qualified name as the catalogue lists it: a
// name reaches neither the database's own functions nor one they shadow.
db::ObjectName ApplicationProcedure(db::Connection& main, const ProcedureCall& call) {
    for (const db::ObjectName& name : call.Procedure.Names) {
        if (std::optional<db::ObjectName> found = main.Catalogue().FindProcedure(name)) {
            return std::move(*found);
        }
    }
    RaiseExecutorError(
        ExecutorErrors::RefusedName,
        "The SPName \"" + call.SPName +
            "\" is not a procedure or function that the data source lists as the application's.");
}

} // namespace

ProcedureCall ReadProcedureCall(const DirectiveFrame& frame) {
    ProcedureCall call;
    call.CON = frame.Required("CON");
    call.Timeout = WholeNumber(frame.Required("Timeout"), "The Timeout");
    call.SPName = frame.Required("SPName");
    call.DiscardRecordset = BooleanOf(frame.Required("DiscardRecordset"), "DiscardRecordset");
    if (call.Timeout < 0) {
        InvalidDirective("The Timeout " + std::to_string(call.Timeout) + " is less than 0.");
    }
    // The name reaches the call only as quoted identifiers.
    call.Procedure = ProcedureNamesOf(call.SPName);
    if (call.Procedure.Names.empty()) {
        RaiseExecutorError(ExecutorErrors::RefusedName,
                           "The SPName \"" + call.SPName + "\" is not a procedure name.");
    }
    return call;
}

db::Recordset ExecuteProcedure(pugi::xml_node root, const ProcedureCall& call, db::Connection& main) {
    const pugi::xml_node container = ContainerOf(root, "parameter container");
    std::vector<db::Parameter> parameters = ParametersOf(container);
    db::Recordset rows = main.CallProcedure(ApplicationProcedure(main, call), parameters,
                                            {.TimeoutSeconds = call.Timeout,
                                             .DiscardRows = call.DiscardRecordset,
                                             .ProcedureNumber = call.Procedure.Number});
    WriteBack(container, parameters);
    return rows;
}

} // namespace JOVCS
