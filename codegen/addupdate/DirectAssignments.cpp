#include "DirectForms.h"

#include "../modules/ModuleHelpers.h"
#include "Globals.h"
#include "MOXProject.h"

using namespace DirectForms;

namespace {

// How a member is stored, by the empty value of its type.
enum class TypeClass { Variant, Object, String, Plain };

TypeClass ClassOfType(const std::string& DataType) {
    // A property without a type is declared Variant.
    const std::string literal = CodeGeneration::DefaultValueLiteral(CodeGeneration::TypeOrVariant(DataType));
    if (literal == "Null") {
        return TypeClass::Variant;
    }
    if (literal == "Object") {
        return TypeClass::Object;
    }
    if (literal == Globals::RestoreQuotes("``")) {
        return TypeClass::String;
    }
    return TypeClass::Plain;
}

// Whether the field joins the class to its parent: a column of one of the
// class's relationships.
bool IsRelationshipColumn(const JOVClass& Class, const std::string& FieldName) {
    for (const auto& relationship : *Class.MOXRelationships()) {
        for (const auto& column : *relationship->Columns()) {
            if (column->ColumnName == FieldName) {
                return true;
            }
        }
    }
    return false;
}

// Writes the assignment of one member to its field, under the change flag
// when one is given.
class Assignment {
public:
    Assignment(CodeLines& lines, DirectStore store, int levels, const std::string& member,
               const std::string& target, const std::string& flag)
        : lines_(lines), store_(store), levels_(levels), member_(member), target_(target),
          bracketed_(target_.starts_with("adoRS(")), flag_(flag) {}

    void Write(TypeClass type, bool jet) {
        switch (type) {
        case TypeClass::Variant:
            WriteVariant();
            return;
        case TypeClass::Object:
            WriteOne(target_ + " = IIF(" + member_ + ObjectTest() + ", Null, " + member_ + ")");
            return;
        case TypeClass::String:
            if (jet) {
                // Four blanks after the closing parenthesis of adoRS(...), five after a bare field.
                const std::string gap = bracketed_ ? "    " : "     ";
                WriteOne(target_ + " = IIF(" + member_ + " = ``, ``, " + member_ + ")" + gap +
                         "'Workaround for Bug");
                return;
            }
            break;
        case TypeClass::Plain:
            break;
        }
        WriteOne(target_ + " = " + member_);
    }

private:
    // Update's line for a field read through adoRS() has a blank before the comma.
    std::string ObjectTest() const {
        return store_ == DirectStore::Update && bracketed_ ? " Is Nothing " : " Is Nothing";
    }

    void WriteOne(const std::string& statement) {
        Add(levels_, flag_.empty() ? statement : "If " + flag_ + " Then " + statement);
    }

    void WriteVariant() {
        int level = levels_;
        if (!flag_.empty()) {
            Add(level++, "If " + flag_ + " Then");
        }
        const std::string empty = store_ == DirectStore::Add ? member_ + " = ``" : "IsNull(" + member_ + ")";
        Add(level, "If IsObject(" + member_ + ") Then");
        Add(level + 1, target_ + " = IIF(" + member_ + " Is Nothing, Null, " + member_ + ")");
        Add(level, "Else");
        Add(level + 1, target_ + " = IIF(" + empty + ", Null, " + member_ + ")");
        Add(level, "End If");
        if (!flag_.empty()) {
            Add(levels_, "End If");
        }
    }

    // A line that holds backticks passes through the quote substitution.
    void Add(int level, const std::string& text) {
        lines_.Body(level, text.find('`') != std::string::npos ? Globals::RestoreQuotes(text) : text);
    }

    CodeLines& lines_;
    const DirectStore store_;
    const int levels_;
    const std::string member_;
    const std::string target_;
    const bool bracketed_;
    const std::string flag_;
};

} // namespace

void CodeGeneration::WriteDirectAssignments(MOXOutputs& Outputs, const JOVClass& Class, DirectStore Store,
                                            int Levels) const {
    CodeLines lines(Outputs);
    const bool tracking = Project().TrackPropertyChanges;
    const bool jet = IsJetProject(Project());
    for (const auto& property : *Class.MOXProperties()) {
        if (property->FieldName.empty() || !property->AddToClass) {
            continue;
        }
        const bool relationship = IsRelationshipColumn(Class, property->FieldName);
        // Add writes the relationship columns even without a Let: they come
        // from the parent.
        if (!property->PropertyLetSet && !(Store == DirectStore::Add && relationship)) {
            continue;
        }
        const std::string flag = tracking && !relationship ? ChangeFlagName(property->PropertyName) : "";
        Assignment(lines, Store, Levels, PropertyMemberName(*property), RecordsetField(property->FieldName),
                   flag)
            .Write(ClassOfType(property->DataType), jet);
    }
}
