#pragma once

#include "ColumnList.h"

// The columns of a key, keyed by ColumnName when made by hand or read from
// the data file, without keys when read from the data source's indexes or
// copied with a class.
// Add raises 457 for a key already held; AddExisting counts a key already
// held as added and reports any other failure; Item answers null for a
// missing item; Remove raises for one. No Clear.
class MOXColumns : public ColumnList {
public:
    explicit MOXColumns(const ProgramContext& context) : ColumnList(context, "MOXColumns") {}

    std::shared_ptr<MOXColumn> Item(const IndexKey& vntIndexKey) const { return columns_.Find(vntIndexKey); }
};
