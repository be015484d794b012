/*
 * Puts the stored-procedure picker and the method editor behind the StoredProcedureDialogs
 * interface by forwarding each call to one form object, built once with a dialog loader over the
 * owner.
 */
#include "QtStoredProcedureDialogs.h"

#include "AddEditSPDialog.h"
#include "PickSPDialog.h"

// Both forms are members, so every call on this object reuses the same two.
QtStoredProcedureDialogs::QtStoredProcedureDialogs(const ProgramContext& context,
                                                   const DataSourceConnection& connection, QWidget* owner)
    : picker_(context, connection, PickSPDialogLoader(owner)),
      method_(context, AddEditSPDialogLoader(owner)) {}

std::shared_ptr<SPs> QtStoredProcedureDialogs::PickStoredProcedures(const MOXMethods& Methods) {
    return picker_.PickStoredProcedures(Methods);
}

std::int32_t QtStoredProcedureDialogs::Display(std::int32_t FormMode,
                                               const std::shared_ptr<SP>& StoredProcedure,
                                               JOVClass& CurrentClass) {
    return method_.Display(FormMode, StoredProcedure, CurrentClass);
}
