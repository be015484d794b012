#include "TreeMarks.h"

std::string MarkedClassName(const std::string& Tag, const std::string& Key,
                            const std::string& FirstChildKey) {
    if (Tag == "DomainCollection" || Tag == "TableCollection") {
        return FirstChildKey;
    }
    if (Tag == "Table" || Tag == "Domain" || Tag == "Class") {
        return Key;
    }
    return {};
}

std::string TableOfNode(const JOVClasses& Classes, const std::string& Tag, const std::string& Key,
                        const std::string& FirstChildKey) {
    const std::string name = MarkedClassName(Tag, Key, FirstChildKey);
    if (name.empty()) {
        return {};
    }
    const auto Class = Classes.Item(name);
    return Class ? Class->TableName : std::string();
}

std::vector<std::string> ProceduresOfNode(const JOVClasses& Classes, const std::string& Key) {
    std::vector<std::string> names;
    const auto Class = Classes.Item(Key);
    if (!Class) {
        return names;
    }
    for (const auto& Method : *Class->MOXMethods()) {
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
                break;
            }
        }
    }
    return names;
}
