#pragma once

#include "ParameterList.h"

#include <cstdint>
#include <memory>
#include <string>

// The arguments of a method, keyed by VariableName.
// Add raises 457 for a key already held; AddExisting answers false on any
// failure; Item and Remove raise for a missing item; Clear empties the list.
class JOVArguments : public ParameterList {
public:
    std::shared_ptr<MOXParameter> Add(const std::string& ColumnName, std::int16_t Index, bool ByValIndicator,
                                      const std::string& VariableName, const std::string& ParameterDataType,
                                      bool OptionalIndicator, const std::string& DefaultValue, bool IsArray,
                                      const std::string& sKey = {}) {
        return Append(std::make_shared<MOXParameter>(MOXParameter{VariableName, ParameterDataType,
                                                                  ByValIndicator, OptionalIndicator,
                                                                  DefaultValue, IsArray, Index, ColumnName}),
                      sKey);
    }
};
