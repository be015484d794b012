/*
 * Maps a tree node to the names its data-source lists mark, reading classes and their methods'
 * stored procedures from JOVClasses.
 */
#include "TreeMarks.h"

namespace {

std::string NameOfClassKey(const NodeKey& Key) {
    return Key.Kind == NodeKind::Class ? Key.Name : std::string();
}

} // namespace

std::string MarkedClassName(const std::string& Tag, const NodeKey& Key, const NodeKey& FirstChildKey) {
    // Only domain and table collections resolve; a ClassCollection node gives empty.
    if (Key.Kind == NodeKind::Collection && (Tag == "DomainCollection" || Tag == "TableCollection")) {
        return NameOfClassKey(FirstChildKey);
    }
    if (Tag == "Table" || Tag == "Domain" || Tag == "Class") {
        return NameOfClassKey(Key);
    }
    return {};
}

std::string TableOfNode(const JOVClasses& Classes, const std::string& Tag, const NodeKey& Key,
                        const NodeKey& FirstChildKey) {
    const std::string name = MarkedClassName(Tag, Key, FirstChildKey);
    if (name.empty()) {
        return {};
    }
    const auto Class = Classes.Item(name);
    // A name the project does not hold gives empty, as does a class with no TableName.
    return Class ? Class->TableName : std::string();
}

std::vector<std::string> ProceduresOfNode(const JOVClasses& Classes, const NodeKey& Key) {
    std::vector<std::string> names;
    const std::string name = NameOfClassKey(Key);
    const auto Class = name.empty() ? nullptr : Classes.Item(name);
    if (!Class) {
        return names;
    }
    for (const auto& Method : *Class->MOXMethods()) {
        // Methods with no stored procedure or an empty SPName are skipped; a name used twice is
        // listed twice.
        if (Method->StoredProcedure && !Method->StoredProcedure->SPName.empty()) {
            names.push_back(Method->StoredProcedure->SPName);
        }
    }
    return names;
}

std::vector<std::string> ClassesCallingProcedure(const JOVClasses& Classes, const std::string& SPName) {
    std::vector<std::string> names;
    for (const auto& Class : Classes) {
        for (const auto& Method : *Class->MOXMethods()) {
            if (Method->StoredProcedure && Method->StoredProcedure->SPName == SPName) {
                names.push_back(Class->ClassName);
                // The break lists a class once, however many of its methods call the procedure.
                break;
            }
        }
    }
    return names;
}
