/*
 * Forms the Visual Basic member names the generator writes, and answers questions about the class
 * tree: which classes are children of a class, which class is its parent, and which relationships
 * point at that parent. A member name joins the VariablePrefix of a type with a property or
 * collection name. Tree lookups use the generator's ClassIndex when one is installed for the same
 * class list; otherwise they scan the list in order. ClassIndexScope installs such an index for
 * the lifetime of one scope object, then puts back whatever index was there before.
 */
#include "ClassIndex.h"
#include "CodeGeneration.h"
#include "JOVClass.h"
#include "JOVClasses.h"

std::string CodeGeneration::PropertyMemberName(const MOXProperty& Property) const {
    return VariablePrefix(Property.DataType) + Property.PropertyName;
}

std::string CodeGeneration::LookupMemberName(const MOXLookupField& Lookup) const {
    return VariablePrefix(Lookup.FieldDataType) + Lookup.PropertyName;
}

// For property Qty, this yields VariablePrefix("Boolean") followed by "zQty".
std::string CodeGeneration::ChangeFlagName(const std::string& PropertyName) const {
    return VariablePrefix("Boolean") + "z" + PropertyName;
}

std::string CodeGeneration::ChildCollectionMemberName(const JOVClass& Child) const {
    return VariablePrefix("Collection") + Child.CollectionName;
}

// An empty data type is written as Variant, both in Add arguments and in relationship arguments.
std::string CodeGeneration::TypeOrVariant(const std::string& DataType) {
    return DataType.empty() ? "Variant" : DataType;
}

std::vector<std::shared_ptr<JOVClass>> CodeGeneration::ChildClasses(const JOVClass& Class,
                                                                    const JOVClasses& Classes) const {
    // The index is used only when it was built over this same class list; otherwise the fallback
    // scan below runs.
    if (classIndex_ != nullptr && classIndex_->Indexes(Classes)) {
        return classIndex_->Children(Class.ClassName);
    }
    std::vector<std::shared_ptr<JOVClass>> children;
    for (const auto& candidate : Classes) {
        // The scan keeps only children that have a collection name, in list order.
        if (candidate->ParentClassName == Class.ClassName && HasCollectionName(*candidate)) {
            children.push_back(candidate);
        }
    }
    return children;
}

bool CodeGeneration::HasCollectionName(const JOVClass& Class) {
    return !Class.CollectionName.empty();
}

std::vector<std::shared_ptr<MOXRelationship>> CodeGeneration::ParentRelationships(const JOVClass& Child,
                                                                                  const JOVClass& Parent) {
    std::vector<std::shared_ptr<MOXRelationship>> relationships;
    for (const auto& relationship : *Child.MOXRelationships()) {
        // Relationships are matched by parent table name, not by class name.
        if (relationship->ParentTableName == Parent.TableName) {
            relationships.push_back(relationship);
        }
    }
    return relationships;
}

const JOVClass* CodeGeneration::ParentClass(const JOVClass& Child, const JOVClasses& Classes) const {
    if (Child.ParentClassName.empty()) {
        return nullptr;
    }
    if (classIndex_ != nullptr && classIndex_->Indexes(Classes)) {
        return classIndex_->Named(Child.ParentClassName);
    }
    for (const auto& candidate : Classes) {
        if (candidate->ClassName == Child.ParentClassName) {
            return candidate.get();
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<MOXRelationship>>
CodeGeneration::ParentRelationships(const JOVClass& Child, const JOVClasses& Classes) const {
    const JOVClass* parent = ParentClass(Child, Classes);
    return parent == nullptr ? std::vector<std::shared_ptr<MOXRelationship>>{}
                             : ParentRelationships(Child, *parent);
}

bool CodeGeneration::HasChildClasses(const JOVClass& Class, const JOVClasses& Classes) const {
    return !ChildClasses(Class, Classes).empty();
}

// The scope owns the index it builds and remembers the pointer it replaces, so nested scopes
// restore correctly when they end in reverse order.
CodeGeneration::ClassIndexScope::ClassIndexScope(CodeGeneration& generator, const JOVClasses& Classes)
    : generator_(generator), index_(std::make_unique<ClassIndex>(Classes)), previous_(generator.classIndex_) {
    generator_.classIndex_ = index_.get();
}

// When the scope ends, the earlier index (or none) is restored.
CodeGeneration::ClassIndexScope::~ClassIndexScope() {
    generator_.classIndex_ = previous_;
}

std::vector<std::shared_ptr<MOXProperty>> CodeGeneration::KeyCopyProperties(const JOVClass& Class) {
    std::vector<std::shared_ptr<MOXProperty>> properties;
    // Only classes read by primary key copy key properties; any other class gets an empty list.
    if (!Class.RetrieveByPrimaryKey) {
        return properties;
    }
    for (const auto& key : *Class.MOXKeys()) {
        // Only keys of KeyType 0 contribute.
        if (key->KeyType != 0) {
            continue;
        }
        for (const auto& column : *key->MOXColumns()) {
            for (const auto& property : *Class.MOXProperties()) {
                // Every property that maps a key column is taken, in key-column order and then
                // property order. A column mapped by two properties therefore contributes both.
                if (property->FieldName == column->ColumnName) {
                    properties.push_back(property);
                }
            }
        }
    }
    return properties;
}
