#pragma once

#include "MOXColumns.h"
#include "ProgramContext.h"

#include <cstdint>
#include <memory>

// One row identifier of a class: its primary key or its identity column.
class MOXKey {
public:
    explicit MOXKey(const ProgramContext& context) : context_(&context) {}

    std::int32_t KeyType = 0; // 0 primary key, 1 identity column

    // The key's columns: created empty on first read while none is held;
    // setting stores the given list itself (shared), or none.
    std::shared_ptr<::MOXColumns> MOXColumns() const;
    void SetMOXColumns(std::shared_ptr<::MOXColumns> list) { columns_ = std::move(list); }

private:
    const ProgramContext* context_;
    mutable std::shared_ptr<::MOXColumns> columns_;
};
