#include "CodeGeneration.h"
#include "JOVClass.h"
#include "JOVClasses.h"

std::string CodeGeneration::PropertyMemberName(const MOXProperty& Property) const {
    return VariablePrefix(Property.DataType) + Property.PropertyName;
}

std::string CodeGeneration::LookupMemberName(const MOXLookupField& Lookup) const {
    return VariablePrefix(Lookup.FieldDataType) + Lookup.PropertyName;
}

std::string CodeGeneration::ChangeFlagName(const std::string& PropertyName) const {
    return VariablePrefix("Boolean") + "z" + PropertyName;
}

std::string CodeGeneration::ChildCollectionMemberName(const JOVClass& Child) const {
    return VariablePrefix("Collection") + Child.CollectionName;
}

std::string CodeGeneration::TypeOrVariant(const std::string& DataType) {
    return DataType.empty() ? "Variant" : DataType;
}

std::vector<std::shared_ptr<JOVClass>> CodeGeneration::ChildClasses(const JOVClass& Class,
                                                                    const JOVClasses& Classes) {
    std::vector<std::shared_ptr<JOVClass>> children;
    for (const auto& candidate : Classes) {
        if (candidate->ParentClassName == Class.ClassName) {
            children.push_back(candidate);
        }
    }
    return children;
}

std::vector<std::shared_ptr<MOXProperty>> CodeGeneration::KeyCopyProperties(const JOVClass& Class) {
    std::vector<std::shared_ptr<MOXProperty>> properties;
    if (!Class.RetrieveByPrimaryKey) {
        return properties;
    }
    for (const auto& key : *Class.MOXKeys()) {
        if (key->KeyType != 0) {
            continue;
        }
        for (const auto& column : *key->MOXColumns()) {
            for (const auto& property : *Class.MOXProperties()) {
                if (property->FieldName == column->ColumnName) {
                    properties.push_back(property);
                }
            }
        }
    }
    return properties;
}
