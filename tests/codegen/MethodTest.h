#pragma once

#include "GeneratorTest.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A generator test with the model pieces that the method writers read: typed
// keys, methods with key arguments, relationships.
class MethodTest : public GeneratorTest {
public:
    struct KeyColumn {
        std::string ColumnName;
        std::string ColumnDataType;
    };
    struct Argument {
        std::string VariableName;
        std::string ParameterDataType;
        std::string ColumnName;
        std::int16_t Index;
    };

protected:
    // A key of the type (0 primary key, 1 identity column) over typed columns.
    static void AddTypedKey(JOVClass& Class, std::int32_t KeyType, const std::vector<KeyColumn>& columns);
    // A built-in method, Public, whose ByVal arguments stand for key columns.
    static std::shared_ptr<MOXMethod> AddBuiltInMethod(JOVClass& Class, const std::string& MethodName,
                                                       const std::vector<Argument>& arguments = {},
                                                       const std::string& ReturnDataType = {});
    // A relationship to the parent's table over (column, parent's column) pairs.
    static void AddRelationship(JOVClass& Class, const std::string& ParentTableName,
                                const std::vector<std::pair<std::string, std::string>>& columns);
    // A built-in property as the catalogue makes it: Boolean, in the class,
    // without Get or Let procedures of its own.
    static void AddCatalogueProperty(JOVClass& Class, const std::string& PropertyName);
    // A property on the field of the same name.
    static std::shared_ptr<MOXProperty> AddField(JOVClass& Class, const std::string& Name,
                                                 const std::string& DataType);

    // The first line that starts with the text, leading blanks kept; empty
    // when none does.
    static std::string LineStarting(const std::vector<std::string>& lines, const std::string& start);

    // The class's whole method section.
    std::vector<std::string> Section(const JOVClass& Class) {
        return Texts(generator.WriteClassMethods(Class, classes));
    }
};
