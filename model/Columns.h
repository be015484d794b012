#pragma once

#include "ColumnList.h"

// The column pairs of a relationship, keyed by ColumnName. Item raises for a
// missing item.
class Columns : public ColumnList {
public:
    explicit Columns(const ProgramContext& context) : ColumnList(context, "Columns") {}

    std::shared_ptr<MOXColumn> Item(const IndexKey& vntIndexKey) const { return columns_.Get(vntIndexKey); }
};
