/*
 * Builds a method from the given fields and appends it under sKey.
 */
#include "MOXMethods.h"

std::shared_ptr<MOXMethod> MOXMethods::Add(const std::string& MethodName, bool PlusMethod,
                                           std::shared_ptr<JOVArguments> Arguments,
                                           const std::string& ReturnDataType, const std::string& Scope,
                                           bool DefaultMethod, const std::string& sKey) {
    auto method = std::make_shared<MOXMethod>();
    method->MethodName = MethodName;
    method->PlusMethod = PlusMethod;
    // The caller's list is stored itself, so later edits through that pointer change this method's
    // arguments.
    method->SetArguments(std::move(Arguments));
    method->ReturnDataType = ReturnDataType;
    method->Scope = Scope;
    method->DefaultMethod = DefaultMethod;
    // Append comes before NoteKey, so if it raises, LastIndex keeps its old value.
    members_.Append(method, sKey);
    NoteKey(sKey);
    return method;
}
