#pragma once

#include "JOVClass.h"
#include "MOXMethods.h"
#include "SP.h"
#include "SPs.h"

#include <cstdint>
#include <memory>

// The stored-procedure picker and method dialog as the class editor's AddSP
// and EditMethod call them. The windows implement it on the two dialogs;
// tests script the answers.
class StoredProcedureDialogs {
public:
    virtual ~StoredProcedureDialogs() = default;

    // The data source's procedures, the chosen ones with SPMethodName set;
    // null when the person cancelled.
    virtual std::shared_ptr<SPs> PickStoredProcedures(const MOXMethods& Methods) = 0;
    // The method dialog in FormMode 0 (add) or 1 (edit); answers 0 OK,
    // 1 Cancel, 2 Cancel All.
    virtual std::int32_t Display(std::int32_t FormMode, const std::shared_ptr<SP>& StoredProcedure,
                                 JOVClass& CurrentClass) = 0;
};
