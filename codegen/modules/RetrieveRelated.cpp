/*
 * Generates the RetrieveRelated function of a child class's collection module. The function
 * queries the child rows that belong to one parent record, loads each row into a new item and adds
 * it to the collection. It can also ask each item's own child collections to load.
 * GenerateRetrieveRelatedMethod checks the class and hands over to RetrieveRelatedWriter, whose
 * Write builds the lookup SELECT first and then emits the head, query, read, row loop and end in
 * that order. The WHERE condition comes from the parent relationships, the arguments from
 * GetRelationshipArguments and the item key from CollectionKeyExpression. Problems found during
 * generation become run warnings, and the output is still written.
 */
#include "CodeGeneration.h"
#include "CodeLines.h"
#include "Globals.h"
#include "JOVClass.h"
#include "JOVClasses.h"
#include "ModuleHelpers.h"
#include "datamethods/KeyCondition.h"
#include "datamethods/RecordsetLines.h"
#include "names/GeneratedText.h"

namespace {

// The relationship condition after " WHERE ", written with backticks for
// double quotes; empty when no column of a relationship to the parent maps to
// a property. Text values have their single quotes doubled so that they stay
// values.
std::string RelationshipCondition(const CodeGeneration& generator, const JOVClass& Class,
                                  const JOVClasses& Classes) {
    std::string condition;
    // Every property that maps a relationship column adds a test, so a column mapped by two
    // properties is tested twice.
    for (const auto& relationship : generator.ParentRelationships(Class, Classes)) {
        for (const auto& column : *relationship->Columns()) {
            const std::string& name = column->ColumnName;
            const std::string reference = ColumnReference(generator, name);
            for (const auto& property : *Class.MOXProperties()) {
                if (property->FieldName != name) {
                    continue;
                }
                const std::string& value = property->PropertyName;
                // For a String property CustCode, the piece reads `colref= '` & Replace(CustCode,
                // `'`, `''`) & `' AND `, which compares against a quoted literal. Numeric values
                // are concatenated without quotes.
                if (property->DataType == "String" || property->DataType == "Date") {
                    condition += reference + "= '` & Replace(" + value + ", `'`, `''`) & `' AND ";
                } else {
                    condition += reference + "=` & " + value + " & ` AND ";
                }
            }
        }
    }
    return TrimmedCondition(condition);
}

// The load lines of every column read from the row.
void WriteLoadLines(const CodeGeneration& generator, CodeLines& lines, const JOVClass& Class,
                    const std::string& object) {
    // Each loaded column becomes one assignment into the row object, reading the field through the
    // "!" accessor.
    for (const LoadedColumn& column : LoadedColumns(Class)) {
        lines.Body(2, Globals::RestoreQuotes(RowAssignment(object + "." + column.PropertyName, "=", column,
                                                           generator.RecordsetField(column.Column, "!"),
                                                           IifSpacing::AfterEachComma)));
    }
}

// Writes the RetrieveRelated function of one child class's collection.
class RetrieveRelatedWriter {
public:
    // object_ is the name of the generated local variable, "r" plus the class name. children_ is
    // computed once and drives both the RetrieveChildren argument and the per-row child calls.
    RetrieveRelatedWriter(CodeGeneration& generator, MOXOutputs& outputs, const JOVClass& Class,
                          const JOVClasses& Classes)
        : generator_(generator), outputs_(outputs), lines_(outputs), class_(Class), classes_(Classes),
          object_("r" + Class.ClassName), services_(generator.ReadTest()),
          children_(generator.ChildClasses(Class, Classes)) {}

    void Write() {
        // The SELECT builder sets the working fields that the load lines read.
        const std::string select = generator_.BuildLookupSelect(class_);
        WriteHead();
        WriteQuery(select);
        WriteRead();
        WriteRow();
        WriteEnd();
    }

private:
    void WriteHead() {
        std::string arguments = generator_.GetRelationshipArguments(class_, classes_);
        // RetrieveChildren is offered only when the class has children, and it follows any
        // relationship arguments.
        if (!children_.empty()) {
            arguments += arguments.empty() ? "" : ", ";
            arguments += "Optional ByVal RetrieveChildren as Boolean = True";
        }
        // For example, the relationship argument "ByVal OrderID as Long" plus one child gives
        // "ByVal OrderID as Long, Optional ByVal RetrieveChildren as Boolean = True, " ahead of
        // SQLWhereClause.
        if (!arguments.empty()) {
            arguments += ", ";
        }
        lines_.Header(Globals::RestoreQuotes("Public Function RetrieveRelated(" + arguments +
                                             "Optional ByVal SQLWhereClause as String = ``) as Boolean"),
                      "PlusMethod");
        lines_.Body(1, "Dim adoRS as New ADODB.Recordset");
        lines_.Body(1, "Dim SQL as String");
        // The error variables are declared only when ReadTest is on, and the same flag is passed
        // to WriteOpenQuery.
        if (services_) {
            lines_.Body(1, "Dim ErrorNumber as Long");
            lines_.Body(1, "Dim ErrorDescription as String");
        }
        lines_.Body(1, "Dim " + object_ + " as New " + class_.ClassName);
        lines_.Body(1, "On Error Goto errRetrieveRelated");
        lines_.Body(1, "Screen.MousePointer = vbHourglass");
        generator_.WriteStartTiming(outputs_);
        lines_.Body(0, "");
        // The generated function empties the collection before loading, so repeated calls do not
        // pile up rows.
        lines_.Body(1, "Clear");
        lines_.Body(0, "");
    }

    void WriteQuery(const std::string& select) {
        const std::string selectLine = Globals::RestoreQuotes("SQL = `" + select + "`");
        // A SELECT longer than 425 characters is split into continuation lines.
        if (select.size() <= LongestSelectLine) {
            lines_.Body(1, selectLine);
        } else {
            generator_.SplitLongLine(selectLine, outputs_, false, 0, "", class_.ClassName);
        }
        std::string condition = RelationshipCondition(generator_, class_, classes_);
        if (condition.empty()) {
            // Without a relationship condition the function would read every row.
            condition = "1=0`";
            generator_.AddRunWarning("The class " + class_.ClassName +
                                     " has no relationship column that maps to a property; its "
                                     "RetrieveRelated reads no rows.");
        }
        lines_.Body(1, Globals::RestoreQuotes("SQL = SQL & ` WHERE " + condition));
        // A caller's "where Qty > 1" or "Qty > 1" both become "AND Qty > 1", so the clause is
        // always joined to the relationship condition.
        lines_.Body(1, Globals::RestoreQuotes("If SQLWhereClause <> `` Then"));
        lines_.Body(2, Globals::RestoreQuotes("If UCase(Trim(Left$(SQLWhereClause, 5))) = `WHERE` Then"));
        // Only the leading keyword is replaced; the rest keeps the caller's case.
        lines_.Body(3, Globals::RestoreQuotes("SQLWhereClause = `AND ` & LTrim$(Mid$(SQLWhereClause, 6))"));
        lines_.Body(2, "Else");
        lines_.Body(3, Globals::RestoreQuotes("If UCase(Trim(Left$(SQLWhereClause, 3))) <> `AND` Then"));
        lines_.Body(4, Globals::RestoreQuotes("SQLWhereClause = `AND ` & SQLWhereClause"));
        lines_.Body(3, "End If");
        lines_.Body(2, "End If");
        lines_.Body(1, "End If");
        lines_.Body(1, Globals::RestoreQuotes("SQL = SQL & ` ` & SQLWhereClause"));
        lines_.Body(0, "");
    }

    void WriteRead() { WriteOpenQuery(lines_, services_, "RetrieveRelated", 250); }

    void WriteRow() {
        lines_.Body(1, "With adoRS");
        lines_.Body(1, "Do While Not .EOF");
        // Releasing and recreating the object for every row gives each Add a distinct instance.
        // Reusing one object would fill the collection with the same reference.
        lines_.Body(2, "Set " + object_ + " = Nothing");
        lines_.Body(2, "Set " + object_ + " = New " + class_.ClassName);
        WriteLoadLines(generator_, lines_, class_, object_);
        // Each primary-key property is also written through its KeySetterPrefix member, using the
        // value just loaded.
        for (const auto& property : CodeGeneration::KeyCopyProperties(class_)) {
            lines_.Body(2, CodeGeneration::KeyCopyLine(
                               *property, object_ + "." + generator_.KeySetterPrefix + property->PropertyName,
                               " " + object_ + "." + property->PropertyName));
        }
        // Modified is reset after the loads, so a freshly read item starts unmodified.
        if (class_.MOXProperties()->Item("Modified")) {
            lines_.Body(2, object_ + ".Modified = False");
        }
        WriteAdd();
        // When RetrieveChildren is true, each child's collection is asked to load its rows, with
        // this row object's properties as arguments.
        for (const auto& child : children_) {
            WriteChildRetrieve(
                generator_, lines_, 2,
                "If RetrieveChildren then " + object_ + "." + child->CollectionName + ".RetrieveRelated ",
                *child, class_, classes_, ", ",
                [this](const MOXProperty& property) { return object_ + "." + property.PropertyName; });
        }
        lines_.Body(2, ".MoveNext");
        lines_.Body(1, "Loop");
        lines_.Body(1, ".Close");
        lines_.Body(1, "End With");
    }

    void WriteAdd() {
        // Primary-key pieces read the properties of the loaded object.
        const auto primaryPiece = [this](const MOXProperty& property) {
            return Globals::RestoreQuotes("`:` & " + object_ + "." + property.PropertyName);
        };
        // Identity pieces read the row directly through the alias the SELECT gave the column. A
        // quoted column name is looked up by its alias string rather than through RecordsetField.
        const auto identityPiece = [this](const MOXColumn& column, const MOXProperty& property) {
            const std::string& alias = property.FieldAlias;
            const bool quoted = generator_.QuotesName(column.ColumnName);
            return Globals::RestoreQuotes(quoted ? "`:` & (adoRS(`" + VbLiteralText(alias) + "`))"
                                                 : "`:` & (" + generator_.RecordsetField(alias) + ")");
        };
        const std::string key = CollectionKeyExpression(class_, identityPiece, primaryPiece);
        if (!key.empty()) {
            lines_.Body(2, "mcol.Add " + object_ + ", " + key);
            return;
        }
        // Without a key the rows still enter the collection, by position.
        lines_.Body(2, "mcol.Add " + object_);
        generator_.AddRunWarning("The class " + class_.ClassName +
                                 " has no key column that maps to a property; its RetrieveRelated adds the "
                                 "rows without a key.");
    }

    void WriteEnd() {
        const std::string& collection = class_.CollectionName;
        lines_.Body(1, "");
        lines_.Body(1, "Screen.MousePointer = vbDefault");
        // Timing lines appear only in debug runs; they pair with the start that WriteStartTiming
        // wrote.
        if (generator_.Context().Debug) {
            lines_.Body(1, "EndTime = Timer");
            lines_.Body(1, Globals::RestoreQuotes("Debug.Print `" + collection +
                                                  " - RetrieveRelated Execution Time: ` & Format(EndTime - "
                                                  "StartTime, `Fixed`)"));
        }
        lines_.Body(1, "RetrieveRelated = True");
        lines_.Body(1, "Exit Function");
        lines_.Body(0, "");
        // The error path never sets RetrieveRelated, so after restoring the mouse pointer the
        // generated function returns False.
        lines_.Body(0, "errRetrieveRelated:");
        lines_.Body(1, "Screen.MousePointer = vbDefault");
        lines_.Body(1, "nbr = Err.Number");
        lines_.Body(1, Globals::RestoreQuotes("msg = ErrorMessage(`" + collection +
                                              "`, `RetrieveRelated`, vbLogEventTypeWarning)"));
        lines_.Closing("End Function");
    }

    CodeGeneration& generator_;
    MOXOutputs& outputs_;
    CodeLines lines_;
    const JOVClass& class_;
    const JOVClasses& classes_;
    const std::string object_;
    const bool services_;
    const std::vector<std::shared_ptr<JOVClass>> children_;
};

} // namespace

// Lists one ByVal argument for the first property that maps each parent-relationship column. For
// example, OrderID as Long and an untyped Ref give "ByVal OrderID as Long, ByVal Ref as Variant"
// once the final ", " is cut.
std::string CodeGeneration::GetRelationshipArguments(const JOVClass& Class, const JOVClasses& Classes) const {
    std::string arguments;
    for (const auto& relationship : ParentRelationships(Class, Classes)) {
        for (const auto& column : *relationship->Columns()) {
            if (const auto property = FirstPropertyForField(column->ColumnName, Class)) {
                arguments +=
                    "ByVal " + property->PropertyName + " as " + TypeOrVariant(property->DataType) + ", ";
            }
        }
    }
    if (arguments.size() > 2) {
        arguments.erase(arguments.size() - 2);
    }
    return arguments;
}

void CodeGeneration::GenerateRetrieveRelatedMethod(MOXOutputs& Outputs, const JOVClass& Class,
                                                   const JOVClasses& Classes) {
    // Top-level classes and classes without a table get no RetrieveRelated.
    if (Class.ParentClassName.empty() || Class.TableName.empty()) {
        return;
    }
    RetrieveRelatedWriter(*this, Outputs, Class, Classes).Write();
}
