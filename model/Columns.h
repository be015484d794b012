#pragma once

#include "ColumnList.h"

// The column pairs of a relationship, keyed by ColumnName.
// Add raises 457 for a key already held; AddExisting counts a key already
// held as added and reports any other failure; Item and Remove raise for a
// missing item. No Clear.
class Columns : public ColumnList {
public:
    explicit Columns(const ProgramContext& context) : ColumnList(context, "Columns") {}

    std::shared_ptr<MOXColumn> Item(const IndexKey& vntIndexKey) const { return columns_.Get(vntIndexKey); }
};
