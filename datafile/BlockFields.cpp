/*
 * Lists, for each kind of block in a project data file, the keys under which its fields are saved
 * and loaded, as KeyField tables that are built once. Each entry pairs a key with a writer, which
 * returns the text to save or nothing to leave the key out, and a reader, which stores a loaded
 * value. Text, Number, Boolean and VariantText build entries from member pointers, Written options
 * restrict when a value is saved, and SpanningLines marks the free texts named in the note above.
 */
#include "BlockFields.h"

namespace BlockFields {

using namespace KeyFields;

// The descriptions, and a parameter's default as the catalogue gives it, are
// free texts that may hold line breaks; names, types, numbers and flags never do.

const std::vector<KeyField<MOXProject>>& Project() {
    using P = MOXProject;
    // Built on the first call and shared by every later one. ProjectName and ConnectionString go
    // through the project's getter and setter, while the other entries use member pointers.
    static const std::vector<KeyField<P>> fields = {
        {"ProjectName",
         [](const P& p, std::string& scratch) -> std::optional<std::string_view> {
             // The getter's result is copied into the caller's scratch string and the returned
             // view points at that copy; the reader copies the view into a std::string for the
             // setter.
             scratch = p.ProjectName();
             return scratch;
         },
         [](P& p, std::string_view value) { p.SetProjectName(std::string(value)); },
         {}},
        SpanningLines(Text("ProjectDescription", &P::ProjectDescription)),
        Text("Author", &P::Author),
        Boolean("AutosaveProject", &P::AutosaveProject, Written::OnlyWhenTrue),
        Number("AutosaveProjectInterval", &P::AutosaveProjectInterval),
        Boolean("UseTransactions", &P::UseTransactions, Written::OnlyWhenTrue),
        Boolean("WriteErrorsToApplicationLog", &P::WriteErrorsToApplicationLog),
        Boolean("MakeWebCompatible", &P::MakeWebCompatible),
        {"ConnectionString",
         [](const P& p, std::string& scratch) -> std::optional<std::string_view> {
             // The same pattern as ProjectName: getter and setter, with scratch holding the text
             // the view points at.
             scratch = p.ConnectionString();
             return scratch;
         },
         [](P& p, std::string_view value) { p.SetConnectionString(std::string(value)); },
         {}},
        Text("DataSourceDatabaseName", &P::DataSourceDatabaseName),
        Text("DataSourceDriver", &P::DataSourceDriver),
        Text("DataSourceLogin", &P::DataSourceLogin),
        Text("DataSourceName", &P::DataSourceName),
        Text("DataSourceServerName", &P::DataSourceServerName),
        Text("VBProjectName", &P::VBProjectName),
        SpanningLines(Text("VBProjectDescription", &P::VBProjectDescription)),
        Boolean("WrapClasses", &P::WrapClasses, Written::OnlyWhenTrue),
        Text("WrapperClassName", &P::WrapperClassName),
        Boolean("UseGlobalADOObject", &P::UseGlobalADOObject, Written::OnlyWhenTrue),
        Boolean("IncludeGlobalsBas", &P::IncludeGlobalsBas, Written::OnlyWhenTrue),
        Boolean("MTSEnabled", &P::MTSEnabled),
        Boolean("FormsEnabled", &P::FormsEnabled),
        Boolean("MTSDontRetrieve", &P::MTSDontRetrieve, Written::OnlyWhenTrue),
        Boolean("LogTransactions", &P::LogTransactions, Written::OnlyWhenTrue),
        Boolean("AllowLogTargetChange", &P::AllowLogTargetChange, Written::OnlyWhenTrue),
        Text("LogDatabaseConnection", &P::LogDatabaseConnection),
        Text("LogTableName", &P::LogTableName),
        Number("LoggingLevel", &P::LoggingLevel),
        // The opener takes the path from where it found the file.
        {"FullPath",
         [](const P& p, std::string&) -> std::optional<std::string_view> { return p.FullPath; },
         {},
         {}},
        Text("FileName", &P::FileName),
        Text("OutputPath", &P::OutputPath),
        Text("ClassPrefix", &P::ClassPrefix),
        Text("ModulePrefix", &P::ModulePrefix),
        Text("FormPrefix", &P::FormPrefix),
        Number("VBVersion", &P::VBVersion),
        Text("PrefixBoolean", &P::PrefixBoolean),
        Text("PrefixByte", &P::PrefixByte),
        Text("PrefixCollection", &P::PrefixCollection),
        Text("PrefixCurrency", &P::PrefixCurrency),
        Text("PrefixDate", &P::PrefixDate),
        Text("PrefixDouble", &P::PrefixDouble),
        Text("PrefixInteger", &P::PrefixInteger),
        Text("PrefixLong", &P::PrefixLong),
        Text("PrefixObject", &P::PrefixObject),
        Text("PrefixOther", &P::PrefixOther),
        Text("PrefixSingle", &P::PrefixSingle),
        Text("PrefixString", &P::PrefixString),
        Text("PrefixVariant", &P::PrefixVariant),
        Boolean("DoNotExposeChildrenMethods", &P::DoNotExposeChildrenMethods, Written::OnlyWhenTrue),
        Boolean("TrackPropertyChanges", &P::TrackPropertyChanges, Written::OnlyWhenTrue),
    };
    // FullPath, above, has an empty reader and a writer that views the member directly, with no
    // scratch. Callers get a reference to the static table, which lives until the program ends.
    return fields;
}

const std::vector<KeyField<JOVClass>>& Class() {
    using C = JOVClass;
    // The flags marked OnlyWhenTrue are left out when false; CollectionAddNewKey has no Written
    // option and follows Boolean's default rule.
    static const std::vector<KeyField<C>> fields = {
        Text("TableName", &C::TableName),
        Boolean("IsDomainTable", &C::IsDomainTable, Written::OnlyWhenTrue),
        Text("ParentClassName", &C::ParentClassName),
        Boolean("CreateCollection", &C::CreateCollection, Written::OnlyWhenTrue),
        Text("CollectionName", &C::CollectionName),
        Boolean("IncludeAddExisting", &C::IncludeAddExisting, Written::OnlyWhenTrue),
        Boolean("CollectionAddNewKey", &C::CollectionAddNewKey),
        Boolean("ReadOnly", &C::ReadOnly, Written::OnlyWhenTrue),
        Boolean("RetrieveByIdentityCol", &C::RetrieveByIdentityCol, Written::OnlyWhenTrue),
        Boolean("RetrieveByPrimaryKey", &C::RetrieveByPrimaryKey, Written::OnlyWhenTrue),
        Boolean("DeleteByIdentityColumn", &C::DeleteByIdentityColumn, Written::OnlyWhenTrue),
        Boolean("DeleteByPrimaryKey", &C::DeleteByPrimaryKey, Written::OnlyWhenTrue),
        Boolean("IsMTSRequiredClass", &C::IsMTSRequiredClass, Written::OnlyWhenTrue),
    };
    return fields;
}

const std::vector<KeyField<MOXKey>>& Key() {
    // A single field, the KeyType number, with Number's default Written rule.
    static const std::vector<KeyField<MOXKey>> fields = {Number("KeyType", &MOXKey::KeyType)};
    return fields;
}

// KeyColumn and RelationshipColumn both describe MOXColumn but are separate tables; only the
// relationship's has JoinColumnName, so a key column never saves it.
const std::vector<KeyField<MOXColumn>>& KeyColumn() {
    static const std::vector<KeyField<MOXColumn>> fields = {
        Text("ColumnName", &MOXColumn::ColumnName),
        Text("ColumnDataType", &MOXColumn::ColumnDataType),
    };
    return fields;
}

const std::vector<KeyField<MOXRelationship>>& Relationship() {
    // Two texts, KeyName and ParentTableName, both with Text's default Written rule.
    static const std::vector<KeyField<MOXRelationship>> fields = {
        Text("KeyName", &MOXRelationship::KeyName),
        Text("ParentTableName", &MOXRelationship::ParentTableName),
    };
    return fields;
}

const std::vector<KeyField<MOXColumn>>& RelationshipColumn() {
    // JoinColumnName is left out when empty, so such a column saves the same two keys as a key
    // column.
    static const std::vector<KeyField<MOXColumn>> fields = {
        Text("ColumnName", &MOXColumn::ColumnName),
        Text("ColumnDataType", &MOXColumn::ColumnDataType),
        Text("JoinColumnName", &MOXColumn::JoinColumnName, Written::OnlyWhenNotEmpty),
    };
    return fields;
}

namespace {

// A format string: written only when not empty and its format flag is set.
KeyField<MOXProperty> FormatString(std::string_view key, std::string MOXProperty::*field,
                                   bool MOXProperty::*formatFlag) {
    // Takes Text's entry for the key and its reader, and replaces only the writer.
    KeyField<MOXProperty> result = Text(key, field);
    result.Write = [field, formatFlag](const MOXProperty& p,
                                       std::string&) -> std::optional<std::string_view> {
        // FormatStringOnGet "0.00" is left out while FormatOnGet is false and written once it is
        // true; an empty string is left out whatever the flag.
        if ((p.*field).empty() || !(p.*formatFlag)) {
            return std::nullopt;
        }
        // The view points at the property's own member, so no scratch copy is needed.
        return p.*field;
    };
    return result;
}

} // namespace

const std::vector<KeyField<MOXProperty>>& Property() {
    using P = MOXProperty;
    // Each format string's writer reads its flag from the object at save time, so it does not
    // depend on the flag's place in this table.
    static const std::vector<KeyField<P>> fields = {
        Boolean("ReadOnly", &P::ReadOnly, Written::OnlyWhenTrue),
        Boolean("AddToClass", &P::AddToClass, Written::OnlyWhenTrue),
        SpanningLines(Text("AttributeDescription", &P::AttributeDescription, Written::OnlyWhenNotEmpty)),
        Text("DataType", &P::DataType),
        Boolean("DefaultProperty", &P::DefaultProperty, Written::OnlyWhenTrue),
        Boolean("DisplayTruncationMessage", &P::DisplayTruncationMessage, Written::OnlyWhenTrue),
        Boolean("EnforceMaxLength", &P::EnforceMaxLength, Written::OnlyWhenTrue),
        Text("FieldDataType", &P::FieldDataType),
        Boolean("FieldIsIdentityCol", &P::FieldIsIdentityCol, Written::OnlyWhenTrue),
        Boolean("FieldAllowsNull", &P::FieldAllowsNull, Written::OnlyWhenTrue),
        Text("FieldName", &P::FieldName),
        Number("MaxLength", &P::MaxLength, Written::OnlyWhenNotZero),
        Boolean("PropertyGet", &P::PropertyGet, Written::OnlyWhenTrue),
        Boolean("PropertyLetSet", &P::PropertyLetSet, Written::OnlyWhenTrue),
        Text("Scope", &P::Scope),
        Boolean("AllowPropertyToBeNull", &P::AllowPropertyToBeNull),
        Text("LookupTable", &P::LookupTable, Written::OnlyWhenNotEmpty),
        Text("LookupJoinField", &P::LookupJoinField, Written::OnlyWhenNotEmpty),
        Boolean("LookupUseOuterJoin", &P::LookupUseOuterJoin, Written::OnlyWhenTrue),
        Boolean("PlusProperty", &P::PlusProperty, Written::OnlyWhenTrue),
        Boolean("FormatOnGet", &P::FormatOnGet, Written::OnlyWhenTrue),
        Boolean("FormatOnLet", &P::FormatOnLet, Written::OnlyWhenTrue),
        FormatString("FormatStringOnGet", &P::FormatStringOnGet, &P::FormatOnGet),
        FormatString("FormatStringOnLet", &P::FormatStringOnLet, &P::FormatOnLet),
    };
    return fields;
}

const std::vector<KeyField<MOXLookupField>>& LookupField() {
    // Three texts, each with Text's default Written rule.
    static const std::vector<KeyField<MOXLookupField>> fields = {
        Text("PropertyName", &MOXLookupField::PropertyName),
        Text("FieldName", &MOXLookupField::FieldName),
        Text("FieldDataType", &MOXLookupField::FieldDataType),
    };
    return fields;
}

const std::vector<KeyField<MOXMethod>>& Method() {
    using M = MOXMethod;
    // MethodName, Scope and ReturnDataType follow Text's default rule, and the other three flags
    // are saved only when true.
    static const std::vector<KeyField<M>> fields = {
        Text("Scope", &M::Scope),
        Boolean("DefaultMethod", &M::DefaultMethod, Written::OnlyWhenTrue),
        Text("MethodName", &M::MethodName),
        Text("ReturnDataType", &M::ReturnDataType),
        Boolean("PlusMethod", &M::PlusMethod, Written::OnlyWhenTrue),
        Boolean("MethodIsSP", &M::MethodIsSP, Written::OnlyWhenTrue),
    };
    return fields;
}

const std::vector<KeyField<SP>>& StoredProcedure() {
    static const std::vector<KeyField<SP>> fields = {
        Text("SPMethodName", &SP::SPMethodName),
        Text("SPName", &SP::SPName),
    };
    return fields;
}

const std::vector<KeyField<SPParameter>>& StoredProcedureParameter() {
    using S = SPParameter;
    // VariantText holds the length, precision and scale, and also DefaultValue and Description,
    // which can span lines; Number holds DataTypeNumber, Direction and OrdianalPosition. No entry
    // has a Written option.
    static const std::vector<KeyField<S>> fields = {
        VariantText("CharacterMaximumLength", &S::CharacterMaximumLength),
        Text("DataType", &S::DataType),
        Number("DataTypeNumber", &S::DataTypeNumber),
        Number("Direction", &S::Direction),
        SpanningLines(VariantText("DefaultValue", &S::DefaultValue)),
        SpanningLines(VariantText("Description", &S::Description)),
        Boolean("IsNullable", &S::IsNullable),
        Text("LocalDataTypeName", &S::LocalDataTypeName),
        VariantText("NumericPrecision", &S::NumericPrecision),
        VariantText("NumericScale", &S::NumericScale),
        Number("OrdianalPosition", &S::OrdianalPosition),
        Boolean("ParameterHasDefault", &S::ParameterHasDefault),
        Text("ParameterName", &S::ParameterName),
    };
    return fields;
}

const std::vector<KeyField<MOXParameter>>& Argument() {
    using A = MOXParameter;
    // DefaultValue here is a plain Text left out when empty, unlike the VariantText DefaultValue
    // of a stored procedure parameter.
    static const std::vector<KeyField<A>> fields = {
        Text("VariableName", &A::VariableName),
        Text("ParameterDataType", &A::ParameterDataType),
        Boolean("OptionalIndicator", &A::OptionalIndicator, Written::OnlyWhenTrue),
        Text("DefaultValue", &A::DefaultValue, Written::OnlyWhenNotEmpty),
        Boolean("ByValIndicator", &A::ByValIndicator, Written::OnlyWhenTrue),
        Boolean("IsArray", &A::IsArray, Written::OnlyWhenTrue),
        Number("Index", &A::Index),
        Text("ColumnName", &A::ColumnName),
    };
    return fields;
}

const std::vector<KeyField<moxEvent>>& Event() {
    // EventName follows Text's default rule, and PlusEvent is saved only when true.
    static const std::vector<KeyField<moxEvent>> fields = {
        Text("EventName", &moxEvent::EventName),
        Boolean("PlusEvent", &moxEvent::PlusEvent, Written::OnlyWhenTrue),
    };
    return fields;
}

} // namespace BlockFields
