#pragma once

#include "Recordset.h"
#include "db/Recordset.h"

#include <memory>

namespace JOVCS {

// The database layer's rows behind a recordset handed to a caller.
class Recordset::Rows {
public:
    explicit Rows(db::Recordset rows) : Value(std::move(rows)) {}

    const db::Recordset Value;
};

// The rows as the caller's recordset.
std::shared_ptr<Recordset> MakeRecordset(db::Recordset rows);

} // namespace JOVCS
