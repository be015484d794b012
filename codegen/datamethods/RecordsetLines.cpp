/*
 * Holds the recordset pieces that the reading-method writers share. WriteOpenQuery emits the open
 * lines, LoadedColumns lists the columns a row fills, and RowAssignment turns each column into a
 * Null-guarded assignment. WriteChildRetrieve emits the call that fills a child collection from
 * the parent's key properties.
 */
#include "RecordsetLines.h"

#include "CodeGeneration.h"
#include "Globals.h"
#include "modules/ModuleHelpers.h"

void WriteOpenQuery(CodeLines& lines, bool ComponentServicesRead, const std::string& Method, int CacheSize) {
    // With Component Services the executor returns the recordset, so neither the cache-size line
    // nor the adoCon open is written.
    if (ComponentServicesRead) {
        lines.Body(1, "Set adoRS = ComponentServices.Retrieve(gConnectionString, SQL, ErrorNumber, "
                      "ErrorDescription)");
        lines.Body(1, "If ErrorNumber <> 0 Then");
        lines.Body(2, Globals::RestoreQuotes("Err.Raise ErrorNumber, `Component Services " + Method +
                                             " Error`, ErrorDescription"));
        lines.Body(1, "End If");
        return;
    }
    if (CacheSize > 0) {
        lines.Body(1, "adoRS.CacheSize = " + std::to_string(CacheSize));
    }
    lines.Body(1, "adoRS.Open SQL, adoCon, adOpenForwardOnly, adLockReadOnly");
}

std::vector<LoadedColumn> LoadedColumns(const JOVClass& Class) {
    std::vector<LoadedColumn> columns;
    for (const auto& property : *Class.MOXProperties()) {
        if (property->PlusProperty || property->FieldName.empty() || !property->AddToClass) {
            continue;
        }
        // FieldReference defaults to the field name, and an alias overrides it. The property is
        // changed through its shared pointer even though Class is const, so later writers read the
        // same name.
        if (property->FieldReference.empty()) {
            property->FieldReference = property->FieldName;
        }
        if (!property->FieldAlias.empty()) {
            property->FieldReference = property->FieldAlias;
        }
        columns.push_back({property->PropertyName, property->DataType, property->FieldReference});
        // Each lookup field follows its owning property and is marked Lookup, which changes the
        // IIF spacing in RowAssignment.
        for (const auto& lookup : *property->MOXLookupFields()) {
            columns.push_back({lookup->PropertyName, lookup->FieldDataType,
                               lookup->FieldAlias.empty() ? lookup->FieldName : lookup->FieldAlias, true});
        }
    }
    return columns;
}

std::string RowAssignment(const std::string& Target, const std::string& Equals, const LoadedColumn& Column,
                          const std::string& Value, IifSpacing Spacing) {
    const std::string type = CodeGeneration::TypeOrVariant(Column.DataType);
    if (type == "Variant") {
        return Target + Equals + Value;
    }
    if (CodeGeneration::IsObjectTypeName(type)) {
        return "SET " + Target + Equals + "IIF(IsNull(" + Value + "), Nothing, " + Value + ")";
    }
    // Take a plain type with Target x.A, Equals " = " and value v, and let E be the type's empty
    // value. Loader gives "x.A = IIF(IsNull(v),E, v)" for a property and "…,E,v)" for a lookup
    // field. AfterEachComma gives "IIF(IsNull(v), E, v)".
    const bool blanks = Spacing == IifSpacing::AfterEachComma;
    return Target + Equals + "IIF(IsNull(" + Value + ")," + (blanks ? " " : "") +
           CodeGeneration::DefaultValueLiteral(type) + (Column.Lookup && !blanks ? "," : ", ") + Value + ")";
}

void WriteChildRetrieve(CodeGeneration& Generator, CodeLines& Lines, int Levels, const std::string& Call,
                        const JOVClass& Child, const JOVClass& Class, const JOVClasses& Classes,
                        const std::string& Separator,
                        const std::function<std::string(const MOXProperty&)>& Argument) {
    std::string arguments;
    for (const auto& relationship : CodeGeneration::ParentRelationships(Child, Class)) {
        for (const auto& column : *relationship->Columns()) {
            if (!FirstPropertyForField(column->ColumnName, Child)) {
                continue;
            }
            const auto property = FirstPropertyForField(column->JoinColumnName, Class);
            // A missing parent property drops the whole line, not just one argument, so no call
            // with a partial argument list is written.
            if (!property) {
                Generator.AddRunWarning("The class " + Class.ClassName + " has no property for the column " +
                                        column->JoinColumnName + " that its child class " + Child.ClassName +
                                        " is related by; the child rows are not retrieved with it.");
                return;
            }
            arguments += (arguments.empty() ? "" : Separator) + Argument(*property);
        }
    }
    if (Generator.HasChildClasses(Child, Classes)) {
        // The parameter's own name is passed, which forwards the caller's RetrieveChildren flag to
        // the child.
        arguments += arguments.empty() ? "RetrieveChildren" : ", RetrieveChildren";
    }
    Lines.Body(Levels, Call + arguments);
}
