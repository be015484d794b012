#include "ClassSectionReader.h"

#include "ActiveParse.h"
#include "BlockFields.h"
#include "DataFile.h"
#include "Globals.h"
#include "MOXFileManagement.h"
#include "VbError.h"

#include <algorithm>

namespace {

[[noreturn]] void RaiseInputPastEnd() {
    throw VbError(DataFileErrors::InputPastEndOfFile, "Input past end of file");
}

// The section's lines from "Begin Classes" through the first line that is
// exactly "End Classes"; empty lines are left out.
std::vector<std::string> SectionLines(const std::string& rest) {
    const auto begin = rest.find("Begin Classes");
    if (begin == std::string::npos) {
        RaiseInputPastEnd();
    }
    const auto words =
        ActiveParse().ParseText(rest.substr(begin), std::string(DataFile::LineEnd), false, true);
    std::vector<std::string> lines;
    for (const auto& word : *words) {
        lines.push_back(word->Text);
    }
    const auto end = std::find(lines.begin(), lines.end(), "End Classes");
    if (end == lines.end()) {
        RaiseInputPastEnd();
    }
    lines.erase(end + 1, lines.end());
    return lines;
}

} // namespace

ClassSectionReader::ClassSectionReader(const ProgramContext& context, MOXFileManagement& manager,
                                       JOVClasses& classes, MOXProject& project)
    : context_(&context), manager_(&manager), classes_(&classes), project_(&project),
      class_(std::make_shared<JOVClass>(context)) {}

void ClassSectionReader::Read(const std::string& rest) {
    lines_ = SectionLines(rest);
    if (lines_.size() <= 2) {
        return;
    }
    const auto count = static_cast<std::int32_t>(lines_.size());
    index_ = 1;
    manager_->SetMinMaxProgress.Raise(1, 2 * count, count);
    do {
        MainStep();
    } while (Current() != "End Classes");
    // A class without its closing line is a section cut short.
    if (classOpen_) {
        RaiseInputPastEnd();
    }
}

const std::string& ClassSectionReader::Current() const {
    if (index_ < 1 || index_ > lines_.size()) {
        RaiseInputPastEnd();
    }
    return lines_[index_ - 1];
}

bool ClassSectionReader::At(std::string_view prefix) const {
    return Globals::LineStartsWith(Current(), std::string(prefix));
}

std::string ClassSectionReader::CurrentFrom(std::size_t position) const {
    const std::string& line = Current();
    return position <= line.size() ? line.substr(position - 1) : std::string();
}

template <class Owner>
void ClassSectionReader::ReadKeyLine(const std::vector<KeyField<Owner>>& fields, Owner& owner) const {
    KeyFields::ReadKeyLine(fields, owner, Current());
}

// One step reads a class header, or a block, or a header and the block whose
// opening line ends the header; every block reader stops on its closing line.
void ClassSectionReader::MainStep() {
    if (At("Begin Class ")) {
        ReadClassHeader();
    }
    if (At("Begin Relationship ")) {
        ReadRelationship();
    }
    if (At("Begin Key ")) {
        ReadKey();
    }
    if (At("Begin Method ")) {
        ReadMethod();
    }
    if (At("Begin Event ")) {
        ReadEvent();
    }
    if (At("Begin Property")) {
        ReadProperty();
    }
    Advance();
    if (At("End Class ")) {
        FinishClass();
    }
}

void ClassSectionReader::ReadClassHeader() {
    class_ = std::make_shared<JOVClass>(*context_);
    classOpen_ = true;
    class_->ClassName = CurrentFrom(13);
    Advance();
    while (!At("End Class ") && !At("Begin")) {
        ReadKeyLine(BlockFields::Class(), *class_);
        Advance();
    }
}

void ClassSectionReader::FinishClass() {
    const auto names = project_->ClassCollectionNames();
    names->Add(class_->ClassName, class_->ClassName);
    if (class_->CreateCollection) {
        names->Add(class_->CollectionName, class_->CollectionName);
    }
    classes_->AddExisting(class_, class_->ClassName, true);
    class_ = std::make_shared<JOVClass>(*context_);
    classOpen_ = false;
    manager_->SavingProject.Raise(static_cast<std::int32_t>(lines_.size() + index_));
}

void ClassSectionReader::ReadKey() {
    auto key = std::make_shared<MOXKey>(*context_);
    key->KeyType = Conversions::CLng(CurrentFrom(11));
    Advance();
    while (!At("End Key ")) {
        ReadKeyLine(BlockFields::Key(), *key);
        Advance();
        if (At("Begin KeyColumns")) {
            while (!At("End KeyColumns")) {
                Advance();
                if (At("Begin KeyColumn ")) {
                    auto column = ReadColumn("End KeyColumn ", false);
                    key->MOXColumns()->AddExisting(column, column->ColumnName);
                }
            }
        }
    }
    class_->MOXKeys()->AddExisting(key, std::to_string(key->KeyType));
}

void ClassSectionReader::ReadRelationship() {
    auto relationship = std::make_shared<MOXRelationship>(*context_);
    relationship->KeyName = CurrentFrom(20);
    Advance();
    while (!At("End Relationship ")) {
        ReadKeyLine(BlockFields::Relationship(), *relationship);
        Advance();
        if (At("Begin RelationshipColumns")) {
            while (!At("End RelationshipColumns")) {
                Advance();
                if (At("Begin RelationshipColumn ")) {
                    auto column = ReadColumn("End RelationshipColumn ", true);
                    relationship->Columns()->AddExisting(column, column->ColumnName);
                }
            }
        }
    }
    class_->MOXRelationships()->AddExisting(relationship, relationship->KeyName);
}

// The column's name comes from its "ColumnName" line, not from its block lines.
std::shared_ptr<MOXColumn> ClassSectionReader::ReadColumn(std::string_view closing, bool withJoinColumn) {
    auto column = std::make_shared<MOXColumn>();
    const auto& fields = withJoinColumn ? BlockFields::RelationshipColumn() : BlockFields::KeyColumn();
    Advance();
    while (!At(closing)) {
        ReadKeyLine(fields, *column);
        Advance();
    }
    return column;
}

void ClassSectionReader::ReadProperty() {
    auto property = std::make_shared<MOXProperty>();
    property->PropertyName = CurrentFrom(16);
    Advance();
    while (!At("End Property")) {
        if (At("Begin Lookup Field")) {
            ReadLookupField(*property);
        } else {
            ReadKeyLine(BlockFields::Property(), *property);
        }
        Advance();
    }
    if (RegisterMember(property->PropertyName)) {
        class_->MOXProperties()->AddExisting(property, property->PropertyName);
    }
}

// A lookup field counts only when its property has a lookup table by now.
void ClassSectionReader::ReadLookupField(MOXProperty& property) {
    MOXLookupField field;
    Advance();
    while (!At("End Lookup Field")) {
        ReadKeyLine(BlockFields::LookupField(), field);
        Advance();
    }
    if (!property.LookupTable.empty()) {
        RegisterMember(field.PropertyName);
        property.MOXLookupFields()->Add(field.FieldName, field.FieldDataType, field.PropertyName,
                                        field.PropertyName);
    }
}

void ClassSectionReader::ReadMethod() {
    auto method = std::make_shared<MOXMethod>();
    method->MethodName = CurrentFrom(14);
    Advance();
    while (!At("End Method ")) {
        ReadKeyLine(BlockFields::Method(), *method);
        Advance();
        if (At("Begin StoredProcedure")) {
            ReadStoredProcedure(*method);
        }
        if (At("Begin Arguments")) {
            ReadArgumentList([&method](const MOXParameter& a) {
                method->Arguments()->Add(a.ColumnName, a.Index, a.ByValIndicator, a.VariableName,
                                         a.ParameterDataType, a.OptionalIndicator, a.DefaultValue, a.IsArray,
                                         a.VariableName);
            });
        }
    }
    if (RegisterMember(method->MethodName)) {
        class_->MOXMethods()->AddExisting(method, method->MethodName);
    }
}

// Leaves the index on "End StoredProcedure". After each parameter the index
// steps back one line, so the parameter's closing line is read again as a
// key line that nothing knows.
void ClassSectionReader::ReadStoredProcedure(MOXMethod& method) {
    auto procedure = std::make_shared<SP>();
    while (!At("End StoredProcedure")) {
        Advance();
        ReadKeyLine(BlockFields::StoredProcedure(), *procedure);
        if (At("Begin SPParameter ")) {
            auto parameter = std::make_shared<SPParameter>();
            Advance();
            while (!At("End SPParameter ")) {
                ReadKeyLine(BlockFields::StoredProcedureParameter(), *parameter);
                Advance();
            }
            procedure->SPParameters()->AddExisting(parameter, parameter->ParameterName);
            --index_;
        }
    }
    method.StoredProcedure = procedure;
}

void ClassSectionReader::ReadArgumentList(const std::function<void(const MOXParameter&)>& add) {
    while (!At("End Arguments")) {
        Advance();
        if (At("Begin Argument ")) {
            add(ReadArgument());
        }
    }
}

MOXParameter ClassSectionReader::ReadArgument() {
    MOXParameter argument;
    Advance();
    while (!At("End Argument ")) {
        ReadKeyLine(BlockFields::Argument(), argument);
        Advance();
    }
    return argument;
}

// An event parameter's column name is never read: the list has none.
void ClassSectionReader::ReadEvent() {
    auto event = std::make_shared<moxEvent>();
    event->EventName = CurrentFrom(13);
    Advance();
    while (!At("End Event ")) {
        ReadKeyLine(BlockFields::Event(), *event);
        Advance();
        if (At("Begin Arguments")) {
            ReadArgumentList([&event](const MOXParameter& p) {
                event->MOXEventParameters()->Add(p.Index, p.ByValIndicator, p.VariableName,
                                                 p.ParameterDataType, p.OptionalIndicator, p.DefaultValue,
                                                 p.IsArray, p.VariableName);
            });
        }
    }
    if (RegisterMember(event->EventName)) {
        class_->MOXEvents()->AddExisting(event, event->EventName);
    }
}

// The class's registry refuses a name it holds, with its box.
bool ClassSectionReader::RegisterMember(const std::string& name) {
    return class_->MOXMembers()->Add(name, name) != nullptr;
}
