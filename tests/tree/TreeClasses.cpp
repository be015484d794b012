#include "TreeClasses.h"

#include "SP.h"

std::shared_ptr<JOVClass> MakeTreeClass(const ProgramContext& context, const ClassSpec& spec) {
    auto Class = std::make_shared<JOVClass>(context);
    Class->ClassName = spec.Name;
    Class->ParentClassName = spec.Parent;
    Class->TableName = spec.Table;
    Class->IsDomainTable = spec.Domain;
    Class->CreateCollection = spec.Collection;
    Class->CollectionName = spec.Name + "s";
    Class->IsMTSRequiredClass = spec.Required;
    return Class;
}

std::vector<std::shared_ptr<JOVClass>> MakeTreeClasses(const ProgramContext& context,
                                                       const std::vector<ClassSpec>& specs) {
    std::vector<std::shared_ptr<JOVClass>> classes;
    for (const ClassSpec& spec : specs) {
        classes.push_back(MakeTreeClass(context, spec));
    }
    return classes;
}

void AddProcedureMethod(JOVClass& Class, const std::string& MethodName, const std::string& SPName) {
    auto method = Class.MOXMethods()->Add(MethodName, false, nullptr, "", "Public", false, MethodName);
    method->MethodIsSP = true;
    method->StoredProcedure = std::make_shared<SP>();
    method->StoredProcedure->SPName = SPName;
}
