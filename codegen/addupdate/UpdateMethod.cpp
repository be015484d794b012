#include "DirectForms.h"
#include "ServicesForms.h"

#include "../modules/ModuleHelpers.h"
#include "Globals.h"
#include "ParametersByIndex.h"
#include "datamethods/KeyCondition.h"

using namespace DirectForms;

namespace {

constexpr const char* RetrieveMissing =
    "You MUST add the Retrieve Function to this class in order to use the Update Method.";

// Builds the key condition from the Retrieve method's arguments. The values
// come from the object: the member of an identity column, the key copy of a
// primary-key column, so that a changed key still finds the stored row.
class KeyConditionBuilder {
public:
    KeyConditionBuilder(const CodeGeneration& generator, const JOVClass& Class)
        : generator_(generator), class_(Class) {}

    // Empty when no argument finds the row or one names a key column that no
    // property maps: a partial condition would store into another row.
    std::string Build(const MOXMethod& Retrieve) {
        ForEachByIndex(*Retrieve.Arguments(), [this](const MOXParameter& argument) {
            condition_ += class_.RetrieveByIdentityCol ? IdentityPiece(argument) : PrimaryKeyPiece(argument);
        });
        if (unmapped_) {
            return {};
        }
        if (Retrieve.Arguments()->Count() > 0) {
            condition_ = TrimmedCondition(condition_);
        }
        if (condition_.empty()) {
            condition_ = IdentityPropertyCondition();
        }
        return condition_;
    }

private:
    std::string IdentityPiece(const MOXParameter& argument) const {
        const auto column = ArgumentKeyColumn(class_, IdentityKeyType, argument);
        if (!column) {
            return {};
        }
        const auto property = FirstPropertyForField(argument.ColumnName, class_);
        if (!property) {
            return {};
        }
        return ConditionSegment(generator_, *column, true, generator_.PropertyMemberName(*property), ", ");
    }

    std::string PrimaryKeyPiece(const MOXParameter& argument) {
        const auto column = ArgumentKeyColumn(class_, PrimaryKeyType, argument);
        if (!column) {
            return {};
        }
        const std::string property = CodeGeneration::PropertyNameForField(column->ColumnName, class_);
        unmapped_ = unmapped_ || property.empty();
        return ConditionSegment(generator_, *column, false, generator_.KeyCopyPrefix + property, ", ");
    }

    // The row found by the identity property, the last one when there are
    // several; its double quote is already in place.
    std::string IdentityPropertyCondition() const {
        std::string condition;
        for (const auto& property : *class_.MOXProperties()) {
            if (property->FieldIsIdentityCol) {
                const std::string& field = property->FieldName;
                condition = Globals::RestoreQuotes(generator_.SqlColumnText(field) + "= ` & " +
                                                   generator_.PropertyMemberName(*property));
            }
        }
        return condition;
    }

    const CodeGeneration& generator_;
    const JOVClass& class_;
    std::string condition_;
    bool unmapped_ = false;
};

} // namespace

std::string CodeGeneration::UpdateKeyCondition(const JOVClass& Class, const MOXMethod& Retrieve) const {
    return KeyConditionBuilder(*this, Class).Build(Retrieve);
}

void CodeGeneration::WriteUpdateMethod(MOXOutputs& Outputs, const JOVClass& Class,
                                       const JOVClasses& Classes) {
    const auto retrieve = Class.MOXMethods()->Item("Retrieve");
    if (!retrieve) {
        CodeLines(Outputs).Warning(RetrieveMissing);
        AddRunWarning(Class.ClassName + ": " + RetrieveMissing);
        return;
    }
    const std::string condition = UpdateKeyCondition(Class, *retrieve);
    if (condition.empty()) {
        WriteNoUsableKeyWarning(Outputs, Class, "Update");
        return;
    }
    if (WriteTest()) {
        WriteUpdateServicesForm(*this, Outputs, Class, Classes, condition);
    } else {
        WriteUpdateDirectForm(*this, Outputs, Class, Classes, *retrieve, condition);
    }
}
