/*
 * Builds column items and files them in the keyed list: Add lets the list's duplicate-key error
 * reach the caller, while AddExisting goes through the shared helper.
 */
#include "ColumnList.h"

#include "AddExistingKeepingHeld.h"

std::shared_ptr<MOXColumn> ColumnList::Add(const std::string& ColumnName, const std::string& ColumnDataType,
                                           const std::string& JoinColumnName, const std::string& sKey) {
    auto column = MOXColumn::Make(ColumnName, ColumnDataType, JoinColumnName);
    columns_.Append(column, sKey);
    return column;
}

bool ColumnList::AddExisting(std::shared_ptr<MOXColumn> column, const std::string& sKey) {
    return AddExistingKeepingHeld(*context_, listName_, columns_, std::move(column), sKey);
}
