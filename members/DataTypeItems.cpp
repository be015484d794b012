/*
 * Builds the type list once, on the first call, and returns that same list each time after: the
 * none item first, then one item per code in the order written, keyed ":" plus the code and named
 * by Globals::VBTypeName.
 */
#include "DataTypeItems.h"

#include "Globals.h"

const std::vector<DataTypeItem>& ReturnTypeItems() {
    static const std::vector<DataTypeItem> items = [] {
        std::vector<DataTypeItem> list{{"none", NoneTypeText}};
        for (const long code : {2L, 9L, 4L, 8L, 7L, 5L, 1L, 3L, 10L, 6L, 11L}) {
            list.push_back({":" + std::to_string(code), Globals::VBTypeName(code)});
        }
        return list;
    }();
    return items;
}
