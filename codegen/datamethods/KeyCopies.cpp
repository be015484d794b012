/*
 * Writes one line per key-copy property that copies its member variable into the variable named by
 * KeyCopyPrefix plus the property name. An object type needs the VB SET keyword, so each line's
 * prefix follows the property's data type.
 */
#include "CodeGeneration.h"
#include "CodeLines.h"
#include "JOVClass.h"

bool CodeGeneration::IsObjectReferenceType(const std::string& DataType) {
    const std::string type = TypeOrVariant(DataType);
    // A type that TypeOrVariant resolves to Variant takes no SET, even if IsObjectTypeName would
    // accept it.
    return type != "Variant" && IsObjectTypeName(type);
}

std::string CodeGeneration::KeyCopyLine(const MOXProperty& Property, const std::string& Target,
                                        const std::string& Value) {
    return std::string(IsObjectReferenceType(Property.DataType) ? "SET " : "") + Target + "=" + Value;
}

void CodeGeneration::WriteKeyCopies(CodeLines& Lines, const JOVClass& Class, int Levels) const {
    for (const auto& property : KeyCopyProperties(Class)) {
        // A property that is not in the class has no member to copy.
        if (property->AddToClass) {
            Lines.Body(Levels, KeyCopyLine(*property, KeyCopyPrefix + property->PropertyName,
                                           PropertyMemberName(*property)));
        }
    }
}
