#pragma once

#include "KeyedList.h"
#include "MOXParameter.h"

#include <memory>
#include <string>

// What the argument list of a method (JOVArguments) and the parameter list
// of an event (MOXEventParameters) share, keyed by VariableName: AddExisting
// answers false on any failure; Item and Remove raise for a missing item;
// Clear empties the list.
class ParameterList {
public:
    bool AddExisting(std::shared_ptr<MOXParameter> Argument, const std::string& sKey = {}) {
        return parameters_.TryAppend(std::move(Argument), sKey);
    }
    void Clear() { parameters_.Clear(); }

    std::shared_ptr<MOXParameter> Item(const IndexKey& vntIndexKey) const {
        return parameters_.Get(vntIndexKey);
    }
    long Count() const { return parameters_.Count(); }
    void Remove(const IndexKey& vntIndexKey) { parameters_.Erase(vntIndexKey); }

    auto begin() const { return parameters_.begin(); }
    auto end() const { return parameters_.end(); }

    // Adds a new parameter with every field of the given one, keyed by its
    // VariableName; a name already held raises 457.
    std::shared_ptr<MOXParameter> AddCopy(const MOXParameter& parameter);

protected:
    ParameterList() = default;

    // Appends a parameter; a key already held raises 457.
    std::shared_ptr<MOXParameter> Append(std::shared_ptr<MOXParameter> parameter, const std::string& sKey);

private:
    KeyedList<MOXParameter> parameters_;
};
