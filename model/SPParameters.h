#pragma once

#include "KeyedList.h"
#include "SPParameter.h"

#include <cstdint>
#include <memory>
#include <string>

// The parameters of a stored procedure: without keys when the picker fills
// the list, keyed by ParameterName when the data file is read.
// Add raises 457 for a key already held; AddExisting answers false on any
// failure; Item and Remove raise for a missing item. No Clear.
class SPParameters {
public:
    bool AddExisting(std::shared_ptr<SPParameter> Parameter, const std::string& sKey = {}) {
        return parameters_.TryAppend(std::move(Parameter), sKey);
    }
    // A new parameter with those three fields; all others keep their start values.
    std::shared_ptr<SPParameter> Add(const std::string& ParameterName, const std::string& DataType,
                                     std::int16_t DataTypeNumber, const std::string& sKey = {});

    std::shared_ptr<SPParameter> Item(const IndexKey& vntIndexKey) const {
        return parameters_.Get(vntIndexKey);
    }
    long Count() const { return parameters_.Count(); }
    void Remove(const IndexKey& vntIndexKey) { parameters_.Erase(vntIndexKey); }

    auto begin() const { return parameters_.begin(); }
    auto end() const { return parameters_.end(); }

    // A new list of copies of the parameters, each under the key it has here.
    std::shared_ptr<SPParameters> Clone() const;

private:
    KeyedList<SPParameter> parameters_;
};
