/*
 * Writes classes in the block layout that ClassSectionReader reads back. Each block gets its
 * opening line, its key lines in BlockFields order, its nested blocks, and a closing line that
 * repeats its name. WriteClass nests keys and relationships with their column lists, then
 * properties, methods and events inside their list lines. WriteClassSection wraps all classes
 * between "Begin Classes" and "End Classes" after a blank line, while ClassSectionText gives the
 * text of one class with no section lines around it.
 */
#include "ClassSectionWriter.h"

#include "BlockFields.h"
#include "DataFile.h"
#include "JOVClasses.h"
#include "VbError.h"

namespace {

using KeyFields::WriteKeyLines;

void WriteKey(DataFileLines& out, const MOXKey& key) {
    // The key type is written as its decimal number; the reader converts it back with CLng and
    // files the key under the same text.
    const std::string keyType = std::to_string(key.KeyType);
    out.BlockLine("Begin Key ", keyType);
    WriteKeyLines(out, BlockFields::Key(), key);
    // This trailing blank differs from the relationship list lines and does no harm, since the
    // reader matches "Begin KeyColumns" as a prefix.
    out.Line("Begin KeyColumns ");
    for (const auto& column : *key.MOXColumns()) {
        // The name on a column's block lines is not read back; the reader takes it from the
        // ColumnName key line.
        out.BlockLine("Begin KeyColumn ", column->ColumnName);
        WriteKeyLines(out, BlockFields::KeyColumn(), *column);
        out.BlockLine("End KeyColumn ", column->ColumnName);
    }
    out.Line("End KeyColumns ");
    out.BlockLine("End Key ", keyType);
}

void WriteRelationship(DataFileLines& out, const MOXRelationship& relationship) {
    out.BlockLine("Begin Relationship ", relationship.KeyName);
    WriteKeyLines(out, BlockFields::Relationship(), relationship);
    out.Line("Begin RelationshipColumns");
    for (const auto& column : *relationship.Columns()) {
        out.BlockLine("Begin RelationshipColumn ", column->ColumnName);
        WriteKeyLines(out, BlockFields::RelationshipColumn(), *column);
        out.BlockLine("End RelationshipColumn ", column->ColumnName);
    }
    out.Line("End RelationshipColumns");
    out.BlockLine("End Relationship ", relationship.KeyName);
}

void WriteProperty(DataFileLines& out, const MOXProperty& property) {
    out.BlockLine("Begin Property ", property.PropertyName);
    WriteKeyLines(out, BlockFields::Property(), property);
    // Lookup fields are written only while a lookup table is set, the same condition under which
    // the reader keeps them.
    if (!property.LookupTable.empty()) {
        for (const auto& field : *property.MOXLookupFields()) {
            out.BlockLine("Begin Lookup Field ", field->FieldName);
            WriteKeyLines(out, BlockFields::LookupField(), *field);
            out.BlockLine("End Lookup Field ", field->FieldName);
        }
    }
    // The only closing line with the key separator before its name.
    out.BlockLine("End Property " + std::string(DataFile::KeySeparator), property.PropertyName);
}

// Serves both method arguments and event parameters: each element needs a VariableName and must
// fit the Argument field table.
template <class Parameters> void WriteArguments(DataFileLines& out, const Parameters& arguments) {
    out.Line("Begin Arguments");
    for (const auto& argument : arguments) {
        out.BlockLine("Begin Argument ", argument->VariableName);
        WriteKeyLines(out, BlockFields::Argument(), *argument);
        out.BlockLine("End Argument ", argument->VariableName);
    }
    out.Line("End Arguments");
}

void WriteStoredProcedure(DataFileLines& out, const std::shared_ptr<SP>& procedure) {
    // A method flagged as calling a procedure but holding none raises this error; the reader
    // refuses to build such a method from a file.
    if (!procedure) {
        throw VbError(DataFileErrors::ObjectNotSet, "Object variable or With block variable not set");
    }
    out.Line("Begin StoredProcedure");
    WriteKeyLines(out, BlockFields::StoredProcedure(), *procedure);
    out.Line("Begin SPParameters");
    for (const auto& parameter : *procedure->SPParameters()) {
        out.BlockLine("Begin SPParameter ", parameter->ParameterName);
        WriteKeyLines(out, BlockFields::StoredProcedureParameter(), *parameter);
        out.BlockLine("End SPParameter ", parameter->ParameterName);
    }
    out.Line("End SPParameters");
    out.Line("End StoredProcedure");
}

void WriteMethod(DataFileLines& out, const MOXMethod& method) {
    out.BlockLine("Begin Method ", method.MethodName);
    WriteKeyLines(out, BlockFields::Method(), method);
    // The procedure block is written only for a method with MethodIsSP set; a procedure held by a
    // method without the flag is not written.
    if (method.MethodIsSP) {
        WriteStoredProcedure(out, method.StoredProcedure);
    }
    // Arguments are written for every method, so a method without any still gets an empty list
    // block.
    WriteArguments(out, *method.Arguments());
    out.BlockLine("End Method ", method.MethodName);
}

void WriteEvent(DataFileLines& out, const moxEvent& event) {
    out.BlockLine("Begin Event ", event.EventName);
    WriteKeyLines(out, BlockFields::Event(), event);
    WriteArguments(out, *event.MOXEventParameters());
    out.BlockLine("End Event ", event.EventName);
}

void WriteClass(DataFileLines& out, const JOVClass& Class) {
    out.BlockLine("Begin Class ", Class.ClassName);
    WriteKeyLines(out, BlockFields::Class(), Class);
    // Keys and relationships stand directly in the class block, with no list lines around them.
    for (const auto& key : *Class.MOXKeys()) {
        WriteKey(out, *key);
    }
    for (const auto& relationship : *Class.MOXRelationships()) {
        WriteRelationship(out, *relationship);
    }
    // Properties, methods and events are always wrapped in list lines, even when the list is
    // empty; the reader passes over these list lines.
    out.Line("Begin Properties");
    for (const auto& property : *Class.MOXProperties()) {
        WriteProperty(out, *property);
    }
    out.Line("End Properties");
    out.Line("Begin Methods");
    for (const auto& method : *Class.MOXMethods()) {
        WriteMethod(out, *method);
    }
    out.Line("End Methods");
    out.Line("Begin Events");
    for (const auto& event : *Class.MOXEvents()) {
        WriteEvent(out, *event);
    }
    out.Line("End Events");
    out.BlockLine("End Class ", Class.ClassName);
}

} // namespace

std::string ClassSectionText(const JOVClass& Class) {
    DataFileLines out;
    WriteClass(out, Class);
    return std::move(out).Text();
}

void WriteClassSection(DataFileLines& TextFile, const JOVClasses& Classes) {
    // The blank line comes before the section; the reader's scan neither checks nor counts empty
    // lines.
    TextFile.Line("");
    TextFile.Line("Begin Classes");
    for (const auto& Class : Classes) {
        WriteClass(TextFile, *Class);
    }
    TextFile.Line("End Classes");
}
