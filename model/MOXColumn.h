#pragma once

#include <memory>
#include <string>

// One column of a key or of a relationship.
struct MOXColumn {
    std::string JoinColumnName; // in a relationship, the matching column of the parent's table
    std::string ColumnDataType;
    std::string ColumnName; // the column of the class's own table

    static std::shared_ptr<MOXColumn> Make(const std::string& ColumnName, const std::string& ColumnDataType,
                                           const std::string& JoinColumnName) {
        return std::make_shared<MOXColumn>(MOXColumn{JoinColumnName, ColumnDataType, ColumnName});
    }
};
