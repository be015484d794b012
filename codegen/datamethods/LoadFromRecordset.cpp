#include "CodeGeneration.h"
#include "CodeLines.h"
#include "Globals.h"
#include "JOVClass.h"
#include "modules/ModuleHelpers.h"

namespace {

// How the row's column of that name is read inside "With adoRS": by its quoted
// name when the "!" shorthand cannot carry it.
std::string Source(const std::string& name) {
    const bool quoted = name.find('.') != std::string::npos || NeedsBrackets(name);
    return quoted ? "adoRS(`" + name + "`)" : "!" + name;
}

// One assignment of a member from the row. A property's line has a blank
// after the second comma of IIF, a lookup field's none. An object member
// other than a Variant is set to Nothing for a Null column.
std::string Assignment(const std::string& member, const std::string& type, const std::string& name,
                       const std::string& separator) {
    const std::string source = Source(name);
    if (type == "Variant") {
        return member + "=" + source;
    }
    if (CodeGeneration::IsObjectTypeName(type)) {
        return "SET " + member + "=IIF(IsNull(" + source + "), Nothing, " + source + ")";
    }
    return member + "=IIF(IsNull(" + source + ")," + CodeGeneration::DefaultValueLiteral(type) + separator +
           source + ")";
}

} // namespace

void CodeGeneration::WriteLoadFromRecordset(const JOVClass& Class, MOXOutputs& Outputs) const {
    CodeLines lines(Outputs);
    for (const auto& property : *Class.MOXProperties()) {
        if (property->PlusProperty || property->FieldName.empty() || !property->AddToClass) {
            continue;
        }
        if (property->FieldReference.empty()) {
            property->FieldReference = property->FieldName;
        }
        if (!property->FieldAlias.empty()) {
            property->FieldReference = property->FieldAlias;
        }
        lines.Body(2, Globals::RestoreQuotes(Assignment(PropertyMemberName(*property),
                                                        TypeOrVariant(property->DataType),
                                                        property->FieldReference, ", ")));
        for (const auto& lookup : *property->MOXLookupFields()) {
            const std::string& name = lookup->FieldAlias.empty() ? lookup->FieldName : lookup->FieldAlias;
            lines.Body(2, Globals::RestoreQuotes(Assignment(
                              LookupMemberName(*lookup), TypeOrVariant(lookup->FieldDataType), name, ",")));
        }
    }
}
