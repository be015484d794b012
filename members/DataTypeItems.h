#pragma once

#include <string>
#include <vector>

// One item of a type list: its key (the shared type code as ":1" to ":11")
// and its text, which is what a member stores.
struct DataTypeItem {
    std::string Key;
    std::string Text;
};

// The text of the first item, which the method editor stores as no return type.
inline constexpr char NoneTypeText[] = "(None)";

// The twelve items of the method editor's return-type list and of the
// argument dialog's type list, in their order: "(None)" (key "none"), then
// the eleven types.
const std::vector<DataTypeItem>& ReturnTypeItems();
