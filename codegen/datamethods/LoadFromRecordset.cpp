/*
 * Writes one assignment per loaded column at indent level 2, from the current row's field into the
 * member named by VariablePrefix of the column's type plus the property name.
 */
#include "CodeGeneration.h"
#include "CodeLines.h"
#include "Globals.h"
#include "RecordsetLines.h"
#include "modules/ModuleHelpers.h"

void CodeGeneration::WriteLoadFromRecordset(const JOVClass& Class, MOXOutputs& Outputs) const {
    CodeLines lines(Outputs);
    for (const LoadedColumn& column : LoadedColumns(Class)) {
        lines.Body(2,
                   Globals::RestoreQuotes(RowAssignment(VariablePrefix(column.DataType) + column.PropertyName,
                                                        "=", column, RecordsetField(column.Column, "!"))));
    }
}
