#pragma once

#include "Globals.h"
#include "KeyedList.h"
#include "ProgramContext.h"

#include <memory>
#include <string>

// AddExisting of the key, column and relationship lists: appends the item
// itself under sKey (empty: without a key). A key already held counts as
// added: the earlier item stays and nothing is appended. Any other failure
// goes to the warning report under the list's name and answers false.
template <class T>
bool AddExistingKeepingHeld(const ProgramContext& context, const char* listName, KeyedList<T>& list,
                            std::shared_ptr<T> item, const std::string& sKey) {
    try {
        list.Append(std::move(item), sKey);
        return true;
    } catch (const VbError& error) {
        if (error.Number == VbErrors::DuplicateKey) {
            return true;
        }
        Globals::ShowError(context, listName, "AddExisting", Severity::Warning);
    } catch (...) {
        Globals::ShowError(context, listName, "AddExisting", Severity::Warning);
    }
    return false;
}
