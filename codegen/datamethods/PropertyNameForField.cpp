/*
 * Returns the first property, in model order, whose FieldName equals the given name; empty when
 * none matches.
 */
#include "CodeGeneration.h"
#include "JOVClass.h"

std::string CodeGeneration::PropertyNameForField(const std::string& FieldName, const JOVClass& Class) {
    for (const auto& property : *Class.MOXProperties()) {
        if (property->FieldName == FieldName) {
            return property->PropertyName;
        }
    }
    return {};
}
