#include "CodeGeneration.h"
#include "JOVClass.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "SP.h"
#include "names/GeneratedText.h"

namespace {

// Every text of one class that a writer puts on a generated line, checked
// for what can stand there.
class ClassNameCheck {
public:
    ClassNameCheck(const CodeGeneration& generator, const JOVClass& Class)
        : generator_(generator), class_(Class) {}

    void Run() const {
        Text(class_.ClassName, "The class name");
        Text(class_.CollectionName, "The collection name");
        if (!class_.TableName.empty()) {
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
                Text(column->JoinColumnName, "The column name");
            }
        }
        for (const auto& method : *class_.MOXMethods()) {
            CheckMethod(*method);
        }
        for (const auto& event : *class_.MOXEvents()) {
            Text(event->EventName, "The event name");
            Parameters(*event->MOXEventParameters());
        }
    }

private:
    static void Text(const std::string& text, const std::string& what) {
        RefuseControlCharacters(text, what);
    }

    void CheckProperty(const MOXProperty& property) const {
        Text(property.PropertyName, "The property name");
        Text(property.FormatStringOnGet, "The format string");
        Text(property.FormatStringOnLet, "The format string");
        generator_.SqlColumnText(property.FieldName);
        if (!property.LookupTable.empty()) {
            generator_.SqlTableText(property.LookupTable);
        }
        generator_.SqlColumnText(property.LookupJoinField);
        for (const auto& lookup : *property.MOXLookupFields()) {
            Text(lookup->PropertyName, "The property name");
            generator_.SqlColumnText(lookup->FieldName);
        }
    }

    void CheckMethod(const MOXMethod& method) const {
        Text(method.MethodName, "The method name");
        Parameters(*method.Arguments());
        if (method.StoredProcedure) {
            generator_.SqlTableText(method.StoredProcedure->SPName);
            for (const auto& parameter : *method.StoredProcedure->SPParameters()) {
                Text(parameter->ParameterName, "The parameter name");
            }
        }
    }

    template <typename List> static void Parameters(const List& parameters) {
        for (const auto& parameter : parameters) {
            Text(parameter->VariableName, "The parameter name");
            Text(parameter->DefaultValue, "The default value");
        }
    }

    const CodeGeneration& generator_;
    const JOVClass& class_;
};

} // namespace

const SqlNameRule& CodeGeneration::NameRule() const {
    // The SELECT builder may be asked without an open project: its names
    // then take the rule of an unknown data source.
    const std::string connection = Context().Project ? Project().ConnectionString() : std::string();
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
    assumedQuoteUsed_ = assumedQuoteUsed_ || (NameRule().QuoteAssumed && text != Name);
    return VbLiteralText(text);
}

std::string CodeGeneration::SqlColumnText(const std::string& Name) const {
    const std::string text = SqlName(Name, NameRule());
    assumedQuoteUsed_ = assumedQuoteUsed_ || (NameRule().QuoteAssumed && text != Name);
    return VbLiteralText(text);
}

std::string CodeGeneration::RecordsetField(const std::string& FieldName, const std::string& Shorthand) const {
    const bool quoted = FieldName.find('.') != std::string::npos || QuotesName(FieldName);
    return quoted ? "adoRS(`" + VbLiteralText(FieldName) + "`)" : Shorthand + FieldName;
}

void CodeGeneration::CheckNamesCanBeWritten(const JOVClasses& Classes) const {
    // A run asks the driver manager afresh: its lists may have changed.
    nameRule_.reset();
    assumedQuoteUsed_ = false;
    for (const auto& Class : Classes) {
        try {
            ClassNameCheck(*this, *Class).Run();
        } catch (const NameRefused& refused) {
            throw NameRefused("The class " + Class->ClassName + " cannot be generated. " + refused.what());
        }
    }
}
