#pragma once

#include "db/Recordset.h"

namespace JOVCS {

// Booleans leave the executor as the words generated code sends them, "True"
// and "False", whatever text the driver gives for them ("1" and "0", "t" and
// "f", "true" and "false"); a text that is none of these stays as it is.
db::DbValue BooleanWord(const db::DbValue& value);

// The rows with the values of their Boolean columns as those words; a closed
// recordset stays closed.
db::Recordset WithBooleanWords(db::Recordset rows);

} // namespace JOVCS
