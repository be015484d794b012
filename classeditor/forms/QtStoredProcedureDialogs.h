#pragma once

#include "DataSourceConnection.h"
#include "ProgramContext.h"
#include "StoredProcedureDialogs.h"
#include "frmAddEditSP.h"
#include "frmPickSP.h"

class QWidget;

// The stored-procedure picker and method dialog as modal dialogs over the
// owner, on the program's data-source connection.
class QtStoredProcedureDialogs : public StoredProcedureDialogs {
public:
    QtStoredProcedureDialogs(const ProgramContext& context, const DataSourceConnection& connection,
                             QWidget* owner);

    std::shared_ptr<SPs> PickStoredProcedures(const MOXMethods& Methods) override;
    std::int32_t Display(std::int32_t FormMode, const std::shared_ptr<SP>& StoredProcedure,
                         JOVClass& CurrentClass) override;

private:
    frmPickSP picker_;
    frmAddEditSP method_;
};
