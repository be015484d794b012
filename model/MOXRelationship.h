#pragma once

#include "Columns.h"
#include "ProgramContext.h"

#include <memory>
#include <string>

// One foreign key that joins the class's table to its parent class's table.
class MOXRelationship {
public:
    explicit MOXRelationship(const ProgramContext& context) : context_(&context) {}

    std::string KeyName; // the relationship's key in MOXRelationships
    std::string ParentTableName;

    // The joined column pairs (ColumnName here, JoinColumnName in the
    // parent's table): created empty on first read while none is held;
    // setting stores the given list itself (shared), or none.
    std::shared_ptr<::Columns> Columns() const;
    void SetColumns(std::shared_ptr<::Columns> list) { columns_ = std::move(list); }

private:
    const ProgramContext* context_;
    mutable std::shared_ptr<::Columns> columns_;
};
