#pragma once

#include "JOVArguments.h"
#include "SP.h"

#include <memory>
#include <string>

// One method of a generated class.
class MOXMethod {
public:
    std::string MethodName;     // the key in MOXMethods
    std::string ReturnDataType; // empty for a method that returns nothing
    std::string Scope;          // "Public", "Private" or "Friend"
    bool DefaultMethod = false;
    bool PlusMethod = false; // from the built-in catalogue, generated from its name

    // The method calls this stored procedure; null while none is set. (The
    // flags stand together: a project holds thousands of methods.)
    bool MethodIsSP = false;
    bool SPReturnValuesOnly = false; // held and copied only
    std::shared_ptr<SP> StoredProcedure;

    // The arguments: created empty on first read while none is held;
    // setting stores the given list itself (shared), or none.
    std::shared_ptr<JOVArguments> Arguments() const;
    void SetArguments(std::shared_ptr<JOVArguments> list) { arguments_ = std::move(list); }

    // A new method with every field, copies of every argument (keyed by
    // VariableName; two names equal ignoring case raise 457) and its own
    // copy of the stored procedure.
    std::shared_ptr<MOXMethod> Clone() const;

private:
    mutable std::shared_ptr<JOVArguments> arguments_;
};
