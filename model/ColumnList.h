#pragma once

#include "KeyedList.h"
#include "MOXColumn.h"
#include "ProgramContext.h"

#include <memory>
#include <string>

// What the column lists of keys (MOXColumns) and relationships (Columns)
// share: Add raises 457 for a key already held; AddExisting counts a key
// already held as added and reports any other failure under the list's
// name; Remove raises for a missing item. No Clear.
class ColumnList {
public:
    std::shared_ptr<MOXColumn> Add(const std::string& ColumnName, const std::string& ColumnDataType,
                                   const std::string& JoinColumnName, const std::string& sKey = {});
    bool AddExisting(std::shared_ptr<MOXColumn> column, const std::string& sKey = {});

    long Count() const { return columns_.Count(); }
    void Remove(const IndexKey& vntIndexKey) { columns_.Erase(vntIndexKey); }

    auto begin() const { return columns_.begin(); }
    auto end() const { return columns_.end(); }

protected:
    ColumnList(const ProgramContext& context, const char* listName)
        : context_(&context), listName_(listName) {}

    KeyedList<MOXColumn> columns_;

private:
    const ProgramContext* context_;
    const char* listName_;
};
