#pragma once

#include "JOVClass.h"
#include "NodeKey.h"
#include "ProgramContext.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

// A class as the tree tests need it; with a collection it is named
// <ClassName> + "s".
struct ClassRow {
    std::string Name;
    std::string Parent;
    std::string Table;
    bool Domain = false;
    bool Collection = false;
    bool Required = false;
};

std::shared_ptr<JOVClass> MakeTreeClass(const ProgramContext& context, const ClassRow& row);
std::vector<std::shared_ptr<JOVClass>> MakeTreeClasses(const ProgramContext& context,
                                                       const std::vector<ClassRow>& rows);
// Gives the class a method calling the procedure.
void AddProcedureMethod(JOVClass& Class, const std::string& MethodName, const std::string& SPName);

// A node key as the tests write it: a fixed key alone, "class Order",
// "collection Orders".
std::string KeyText(const NodeKey& key);
void PrintTo(const NodeKey& key, std::ostream* out);
