/*
 * Checks, before any code is written, that every model text a writer puts on a generated line can
 * stand there, and turns model names into SQL text for generated code. CheckNamesCanBeWritten
 * clears the cached naming rule and the assumed-quote flag. It then checks the project's names,
 * then each class through ClassNameCheck and CheckJoins. The first failure is thrown as
 * NameRefused, prefixed with the project or class it concerns. The Sql text methods also serve as
 * checks, since the VbLiteralText inside them refuses control characters.
 */
#include "CodeGeneration.h"
#include "JOVClass.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "SP.h"
#include "names/GeneratedIdentifier.h"
#include "names/GeneratedText.h"

namespace {

// Every text of one class that a writer puts on a generated line, checked
// for what can stand there.
class ClassNameCheck {
public:
    // Holds references only, so the generator and class must outlive the check;
    // CheckClassCanBeWritten runs it at once on a temporary.
    ClassNameCheck(const CodeGeneration& generator, const JOVClass& Class)
        : generator_(generator), class_(Class) {}

    // Checks run in a fixed order and stop at the first refused text, so a message names only the
    // first problem found in the class.
    void Run() const {
        Name(class_.ClassName, "The class name");
        Name(class_.CollectionName, "The collection name", true);
        if (!class_.TableName.empty()) {
            // Called for its checks alone; the converted text is dropped. An empty table name is
            // skipped.
            generator_.SqlTableText(class_.TableName);
        }
        for (const auto& property : *class_.MOXProperties()) {
            CheckProperty(*property);
        }
        for (const auto& key : *class_.MOXKeys()) {
            for (const auto& column : *key->MOXColumns()) {
                generator_.SqlColumnText(column->ColumnName);
            }
        }
        for (const auto& relationship : *class_.MOXRelationships()) {
            for (const auto& column : *relationship->Columns()) {
                generator_.SqlColumnText(column->ColumnName);
                // The join column is matched on the parent class, so here it is checked only for
                // control characters.
                Text(column->JoinColumnName, "The column name");
            }
        }
        for (const auto& method : *class_.MOXMethods()) {
            CheckMethod(*method);
        }
        for (const auto& event : *class_.MOXEvents()) {
            Name(event->EventName, "The event name");
            // Event parameters get the same checks as method arguments.
            Parameters(*event->MOXEventParameters(), "of the event " + event->EventName);
        }
    }

private:
    static void Text(const std::string& text, const std::string& what) {
        // Text written only inside a literal just has to fit on one line; names get the stricter
        // RefuseNonName.
        RefuseControlCharacters(text, what);
    }

    static void Name(const std::string& text, const std::string& what, bool allowEmpty = false) {
        RefuseNonName(text, what, allowEmpty);
    }

    void CheckProperty(const MOXProperty& property) const {
        Name(property.PropertyName, "The property name");
        RefuseNonScope(property.Scope, "The scope of the property " + property.PropertyName);
        RefuseNonTypeName(property.DataType, "The data type of the property " + property.PropertyName);
        Text(property.FormatStringOnGet, "The format string");
        Text(property.FormatStringOnLet, "The format string");
        generator_.SqlColumnText(property.FieldName);
        if (!property.LookupTable.empty()) {
            generator_.SqlTableText(property.LookupTable);
        }
        generator_.SqlColumnText(property.LookupJoinField);
        for (const auto& lookup : *property.MOXLookupFields()) {
            Name(lookup->PropertyName, "The property name");
            RefuseNonTypeName(lookup->FieldDataType, "The data type of the property " + lookup->PropertyName);
            generator_.SqlColumnText(lookup->FieldName);
        }
    }

    void CheckMethod(const MOXMethod& method) const {
        const std::string of = "of the method " + method.MethodName;
        Name(method.MethodName, "The method name");
        RefuseNonScope(method.Scope, "The scope " + of);
        RefuseNonTypeName(method.ReturnDataType, "The return data type " + of);
        Parameters(*method.Arguments(), of);
        if (!method.StoredProcedure) {
            return;
        }
        generator_.SqlTableText(method.StoredProcedure->SPName);
        for (const auto& parameter : *method.StoredProcedure->SPParameters()) {
            // Every parameter name is checked for control characters. Its clean name must also be
            // a name only when the method is generated as a stored procedure call, since only then
            // does it become a VB argument.
            Text(parameter->ParameterName, "The parameter name");
            if (method.MethodIsSP) {
                // A parameter the data source left unnamed stays as it was written.
                Name(parameter->ParameterCleanName(), "The stored procedure's parameter name " + of, true);
            }
        }
        if (method.MethodIsSP) {
            Name(method.StoredProcedure->SPMethodName, "The stored procedure's method name " + of);
        }
    }

    // A template, because method arguments and event parameters are different lists whose items
    // share VariableName, ParameterDataType and DefaultValue.
    template <typename List> static void Parameters(const List& parameters, const std::string& of) {
        for (const auto& parameter : parameters) {
            Name(parameter->VariableName, "The argument name " + of);
            RefuseNonTypeName(parameter->ParameterDataType,
                              "The data type of the argument " + parameter->VariableName + " " + of);
            Text(parameter->DefaultValue, "The default value");
        }
    }

    const CodeGeneration& generator_;
    const JOVClass& class_;
};

// The project's names that stand in generated code or in the names of its
// files: each a name or a prefix. An empty project or wrapper class name is
// written as it is, as an empty prefix means "var".
void CheckProjectNames(const MOXProject& project) {
    // The project and wrapper class names may be empty; a prefix may be empty under
    // RefuseNonPrefix's own rule.
    RefuseNonName(project.VBProjectName, "The project name", true);
    RefuseNonName(project.WrapperClassName, "The wrapper class name", true);
    RefuseNonPrefix(project.ClassPrefix, "The class prefix");
    RefuseNonPrefix(project.ModulePrefix, "The module prefix");
    RefuseNonPrefix(project.PrefixOther, "The prefix of other types");
    // Each entry pairs a type with a pointer to its prefix, so the message can name the type.
    for (const auto& [type, prefix] : CodeGeneration::TypePrefixes(project)) {
        RefuseNonPrefix(*prefix, "The prefix of " + std::string(type));
    }
}

// A child's Add and Update pass the parent's key to the child: every column
// of its relationships to the parent needs a property on both sides.
void CheckJoins(const JOVClass& child, const JOVClass& parent) {
    // PropertyNameForField returns empty when no property maps the column. The child column is
    // matched on the child, and the join column on the parent.
    for (const auto& relationship : CodeGeneration::ParentRelationships(child, parent)) {
        for (const auto& column : *relationship->Columns()) {
            if (CodeGeneration::PropertyNameForField(column->ColumnName, child).empty()) {
                throw NameRefused("The column " + column->ColumnName + " of its relationship " +
                                  relationship->KeyName + " matches no property of the class.");
            }
            if (CodeGeneration::PropertyNameForField(column->JoinColumnName, parent).empty()) {
                throw NameRefused("The join column " + column->JoinColumnName + " of its relationship " +
                                  relationship->KeyName + " matches no property of the parent class " +
                                  parent.ClassName + ".");
            }
        }
    }
}

} // namespace

const SqlNameRule& CodeGeneration::NameRule() const {
    // The SELECT builder may be asked without an open project: its names
    // then take the rule of an unknown data source.
    const std::string connection = Context().Project ? Project().ConnectionString() : std::string();
    // The rule is rebuilt only when none is cached or the connection string has changed since it
    // was built; CheckNamesCanBeWritten clears it to force a fresh lookup.
    if (!nameRule_ || nameRuleConnection_ != connection) {
        nameRule_ = SqlNameRuleFor(Context().ProductOfDataSource(connection));
        nameRuleConnection_ = connection;
    }
    return *nameRule_;
}

bool CodeGeneration::QuotesName(const std::string& Name) const {
    return NeedsSqlQuotes(Name, NameRule());
}

std::string CodeGeneration::SqlTableText(const std::string& Name) const {
    const std::string text = SqlObjectName(Name, NameRule());
    // The flag stays set once set: it records that quoting changed some name under a rule whose
    // QuoteAssumed is true, for the rest of the run.
    assumedQuoteUsed_ = assumedQuoteUsed_ || (NameRule().QuoteAssumed && text != Name);
    return VbLiteralText(text);
}

std::string CodeGeneration::SqlColumnText(const std::string& Name) const {
    const std::string text = SqlName(Name, NameRule());
    assumedQuoteUsed_ = assumedQuoteUsed_ || (NameRule().QuoteAssumed && text != Name);
    return VbLiteralText(text);
}

std::string CodeGeneration::RecordsetField(const std::string& FieldName, const std::string& Shorthand) const {
    // A field name with a full stop, or one the rule quotes, is read as adoRS("name"); any other
    // is Shorthand followed by the name.
    const bool quoted = FieldName.find('.') != std::string::npos || QuotesName(FieldName);
    return quoted ? "adoRS(`" + VbLiteralText(FieldName) + "`)" : Shorthand + FieldName;
}

void CodeGeneration::CheckNamesCanBeWritten(const JOVClasses& Classes) const {
    // A run asks the driver manager afresh: its lists may have changed.
    nameRule_.reset();
    // Cleared together with the rule, so the flag reflects this run alone.
    assumedQuoteUsed_ = false;
    CheckProjectCanBeWritten();
    for (const auto& Class : Classes) {
        CheckClassCanBeWritten(*Class, Classes);
    }
}

void CodeGeneration::CheckProjectCanBeWritten() const {
    try {
        CheckProjectNames(Project());
    } catch (const NameRefused& refused) {
        // Rethrows with the project named first, keeping the inner message.
        throw NameRefused(std::string("The project cannot be generated. ") + refused.what());
    }
}

void CodeGeneration::CheckClassCanBeWritten(const JOVClass& Class, const JOVClasses& Classes) const {
    try {
        ClassNameCheck(*this, Class).Run();
        // A class with a parent also needs its relationship columns matched on both sides.
        if (const JOVClass* parent = ParentClass(Class, Classes)) {
            CheckJoins(Class, *parent);
        }
    } catch (const NameRefused& refused) {
        // Prefixes the class name, so the message says which class failed.
        throw NameRefused("The class " + Class.ClassName + " cannot be generated. " + refused.what());
    }
}
