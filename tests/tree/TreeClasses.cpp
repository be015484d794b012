/*
 * Builds the class objects the tree tests start from: each row becomes a JOVClass, a list of rows
 * becomes classes in the same order, and a helper gives a class a stored-procedure method. Node
 * keys get a readable text, and googletest uses PrintTo to show that text in failure messages.
 */
#include "TreeClasses.h"

#include "SP.h"

std::shared_ptr<JOVClass> MakeTreeClass(const ProgramContext& context, const ClassRow& row) {
    auto Class = std::make_shared<JOVClass>(context);
    Class->ClassName = row.Name;
    Class->ParentClassName = row.Parent;
    Class->TableName = row.Table;
    Class->IsDomainTable = row.Domain;
    Class->CreateCollection = row.Collection;
    // The collection is always named by appending "s", so a row named "Order" gives a collection
    // named "Orders".
    Class->CollectionName = row.Name + "s";
    Class->IsMTSRequiredClass = row.Required;
    return Class;
}

std::vector<std::shared_ptr<JOVClass>> MakeTreeClasses(const ProgramContext& context,
                                                       const std::vector<ClassRow>& rows) {
    std::vector<std::shared_ptr<JOVClass>> classes;
    for (const ClassRow& row : rows) {
        classes.push_back(MakeTreeClass(context, row));
    }
    return classes;
}

void AddProcedureMethod(JOVClass& Class, const std::string& MethodName, const std::string& SPName) {
    // The method is marked as a stored-procedure method and given its own new SP. An empty SPName
    // is accepted, which the marks tests use for a procedure-less case.
    auto method = Class.MOXMethods()->Add(MethodName, false, nullptr, "", "Public", false, MethodName);
    method->MethodIsSP = true;
    method->StoredProcedure = std::make_shared<SP>();
    method->StoredProcedure->SPName = SPName;
}

std::string KeyText(const NodeKey& key) {
    switch (key.Kind) {
    case NodeKind::Class:
        return "class " + key.Name;
    case NodeKind::Collection:
        return "collection " + key.Name;
    case NodeKind::Fixed:
        // Fixed keys are left to the shared return below, so they print as their bare name, for
        // example "Root".
        break;
    }
    return key.Name;
}

void PrintTo(const NodeKey& key, std::ostream* out) {
    *out << KeyText(key);
}
