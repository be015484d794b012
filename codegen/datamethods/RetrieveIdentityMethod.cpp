/*
 * Generates the RetrieveIdentity function, which finds a row by its primary-key values and returns
 * its identity column. It is written only for a class that has both a primary key and an identity
 * property. The parameters come from the properties on the first primary key's columns, named a
 * plus the property name, and KeyCondition refers to them by those same names. The generated body
 * stores the identity value both as the function's result and in the identity property's member.
 */
#include "CodeGeneration.h"
#include "CodeLines.h"
#include "Globals.h"
#include "JOVClass.h"
#include "KeyCondition.h"
#include "RecordsetLines.h"
#include "modules/ModuleHelpers.h"

namespace {

// Returns the first key of type PrimaryKeyType, in key order, or null when the class has none.
std::shared_ptr<MOXKey> FirstPrimaryKey(const JOVClass& Class) {
    for (const auto& key : *Class.MOXKeys()) {
        if (key->KeyType == PrimaryKeyType) {
            return key;
        }
    }
    return nullptr;
}

// Returns the first property flagged as an identity column, or null when none is.
std::shared_ptr<MOXProperty> IdentityProperty(const JOVClass& Class) {
    for (const auto& property : *Class.MOXProperties()) {
        if (property->FieldIsIdentityCol) {
            return property;
        }
    }
    return nullptr;
}

// Calls `visit` with every property that maps a column of the key, in column
// and then property order.
template <class Visit> void ForEachKeyProperty(const JOVClass& Class, const MOXKey& Key, Visit visit) {
    for (const auto& column : *Key.MOXColumns()) {
        for (const auto& property : *Class.MOXProperties()) {
            // A column mapped by several properties yields one visit per property.
            if (property->FieldName == column->ColumnName) {
                visit(*column, *property);
            }
        }
    }
}

// The function's parameters: one per property on a column of the first
// primary key, joined by a comma alone.
std::string Arguments(const JOVClass& Class, const MOXKey& Key) {
    std::string arguments;
    ForEachKeyProperty(Class, Key, [&arguments](const MOXColumn&, const MOXProperty& property) {
        // For example, properties ID and Code, with TypeOrVariant yielding Long and String, give
        // "ByVal aID as Long,ByVal aCode as String".
        arguments += (arguments.empty() ? "" : ",") + std::string("ByVal a") + property.PropertyName +
                     " as " + CodeGeneration::TypeOrVariant(property.DataType);
    });
    return arguments;
}

// The condition after WHERE over every primary key's columns, with backticks
// for double quotes. A text value has its single quotes doubled, so that it
// cannot end the literal and change what the query selects.
std::string KeyCondition(const CodeGeneration& generator, const JOVClass& Class) {
    std::string condition;
    for (const auto& key : *Class.MOXKeys()) {
        if (key->KeyType != PrimaryKeyType) {
            continue;
        }
        ForEachKeyProperty(Class, *key, [&](const MOXColumn& column, const MOXProperty& property) {
            const std::string reference = ColumnReference(generator, column.ColumnName);
            const std::string value = "a" + property.PropertyName;
            if (column.ColumnDataType == "String" || column.ColumnDataType == "Date") {
                // The quoted segment closes its literal before the joint, so it too ends in " & `
                // AND " and the single trim below serves both kinds.
                condition += reference + " = '` & Replace(" + value + ", `'`, `''`) & `'` & ` AND ";
            } else {
                condition += reference + " = ` & " + value + " & ` AND ";
            }
        });
    }
    const std::string joint = " & ` AND ";
    // Trace for one numeric column ID: "a.<col> = ` & aID & ` AND " becomes "a.<col> = ` & aID",
    // which completes the generated "SQL = `SELECT … WHERE " expression.
    if (condition.ends_with(joint)) {
        condition.erase(condition.size() - joint.size());
    }
    return condition;
}

} // namespace

bool CodeGeneration::WritesRetrieveIdentity(const JOVClass& Class) {
    return FirstPrimaryKey(Class) && IdentityProperty(Class);
}

void CodeGeneration::WriteRetrieveIdentityMethod(MOXOutputs& Outputs, const JOVClass& Class,
                                                 const JOVClasses&) {
    if (!WritesRetrieveIdentity(Class)) {
        return;
    }
    const auto primaryKey = FirstPrimaryKey(Class);
    const auto identity = IdentityProperty(Class);
    // ReadTest chooses the Component Services path and also decides which error variables are
    // declared below.
    const bool services = ReadTest();
    const MethodFrame frame{.Header = "Public Function RetrieveIdentity(" + Arguments(Class, *primaryKey) +
                                      ") as Long",
                            .Label = "RetrieveIdentity",
                            .Method = "RetrieveIdentity"};
    CodeLines lines(Outputs);
    BeginMethodFrame(Outputs, frame);
    lines.Body(0, "");
    lines.Body(1, "Dim adoRS as New ADODB.Recordset");
    if (services) {
        lines.Body(1, "Dim ErrorNumber as Long");
        lines.Body(1, "Dim ErrorDescription as String");
    }
    lines.Body(1, "Dim SQL as String");
    WriteStartTiming(Outputs);
    lines.Body(0, "");
    lines.Body(1, "Clear");
    lines.Body(0, "");
    lines.Body(1, Globals::RestoreQuotes("SQL = `SELECT " + SqlColumnText(identity->FieldName) + " FROM " +
                                         SqlTableText(Class.TableName) + " a WHERE " +
                                         KeyCondition(*this, Class)));
    lines.Body(0, "");
    WriteOpenQuery(lines, services, "RetrieveIdentity");
    lines.Body(0, "");
    // The field expression is built once and used both for the result and for the member.
    const std::string readBack = Globals::RestoreQuotes(RecordsetField(identity->FieldName));
    lines.Body(1, "With adoRS");
    lines.Body(1, "If Not .EOF Then");
    lines.Body(2, "RetrieveIdentity = " + readBack);
    lines.Body(2, PropertyMemberName(*identity) + " = " + readBack);
    lines.Body(1, "Else");
    lines.Body(2, "RetrieveIdentity = False");
    lines.Body(2, ".Close");
    // The level-2 timing comes before Exit Function because that exit skips the level-1 timing
    // lines further down.
    WriteEndTiming(Outputs, Class, frame, 2);
    lines.Body(2, "Exit Function");
    lines.Body(1, "End If");
    WriteEndTiming(Outputs, Class, frame);
    lines.Body(1, ".Close");
    lines.Body(1, "End With");
    lines.Body(0, "");
    EndMethodFrame(Outputs, Class, frame);
}
