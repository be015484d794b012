/*
 * Builds the argument list on first read and deep copies of a method: Clone copies each field,
 * gives the copy its own stored-procedure record, and adds each held argument to the copy's list
 * through AddCopy.
 */
#include "MOXMethod.h"

#include "ChildList.h"

std::shared_ptr<JOVArguments> MOXMethod::Arguments() const {
    return HeldOrCreated(arguments_);
}

std::shared_ptr<MOXMethod> MOXMethod::Clone() const {
    auto copy = std::make_shared<MOXMethod>();
    copy->Scope = Scope;
    copy->DefaultMethod = DefaultMethod;
    copy->MethodName = MethodName;
    copy->PlusMethod = PlusMethod;
    copy->ReturnDataType = ReturnDataType;
    copy->MethodIsSP = MethodIsSP;
    copy->SPReturnValuesOnly = SPReturnValuesOnly;
    // A shared record would keep edits made to the copy after a Cancel.
    copy->StoredProcedure = StoredProcedure ? StoredProcedure->Clone() : nullptr;
    // Reading arguments_ directly keeps Clone from creating a list on the source, and with none
    // held the copy gets no list either.
    if (arguments_) {
        for (const auto& argument : *arguments_) {
            copy->Arguments()->AddCopy(*argument);
        }
    }
    return copy;
}
