/*
 * Implements the helpers declared in ModuleHelpers.h: the bracket rule for directive column names,
 * the first property that maps a field, and the collection key expression built from pieces the
 * caller supplies.
 */
#include "ModuleHelpers.h"

#include "CodeGeneration.h"

#include <cctype>

namespace {

// The key type of an identity column in MOXKeys.
constexpr std::int32_t IdentityKey = 1;

} // namespace

bool NeedsBrackets(const std::string& name) {
    // For example, "Order Date" and "2ndLine" need brackets, while "Qty" and an empty name do not.
    return name.find(' ') != std::string::npos ||
           (!name.empty() && std::isdigit(static_cast<unsigned char>(name.front())) != 0);
}

std::string Bracketed(const std::string& name) {
    return NeedsBrackets(name) ? "[" + name + "]" : name;
}

std::shared_ptr<MOXProperty> FirstPropertyForField(const std::string& FieldName, const JOVClass& Class) {
    for (const auto& property : *Class.MOXProperties()) {
        if (property->FieldName == FieldName) {
            return property;
        }
    }
    return nullptr;
}

std::string CollectionKeyExpression(
    const JOVClass& Class,
    const std::function<std::string(const MOXColumn& Column, const MOXProperty& Property)>& IdentityPiece,
    const std::function<std::string(const MOXProperty& Property)>& PrimaryPiece) {
    // A class read by its identity column is keyed by it alone.
    std::string key;
    if (Class.RetrieveByIdentityCol) {
        for (const auto& identity : *Class.MOXKeys()) {
            // Only keys of the identity type are read, and for each of their columns only the
            // first mapping property.
            if (identity->KeyType != IdentityKey) {
                continue;
            }
            for (const auto& column : *identity->MOXColumns()) {
                if (const auto property = FirstPropertyForField(column->ColumnName, Class)) {
                    key += IdentityPiece(*column, *property);
                }
            }
        }
        return key;
    }
    for (const auto& property : CodeGeneration::KeyCopyProperties(Class)) {
        // Each primary piece is followed by " & ", and the final separator is cut below, so two
        // pieces give "p1 & p2".
        key += PrimaryPiece(*property) + " & ";
    }
    const std::string separator = " & ";
    if (key.ends_with(separator)) {
        key.erase(key.size() - separator.size());
    }
    return key;
}
