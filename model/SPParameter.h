#pragma once

#include "Variant.h"

#include <cstdint>
#include <memory>
#include <string>

// The direction numbers that every reader of SPParameter.Direction uses; the
// schema reader maps the data source's own numbering onto these.
namespace SPDirection {
inline constexpr std::int32_t Input = 1;
inline constexpr std::int32_t Output = 2;
inline constexpr std::int32_t InputOutput = 3;
inline constexpr std::int32_t ReturnValue = 4;
} // namespace SPDirection

// One parameter of a stored procedure as the data source describes it.
class SPParameter {
public:
    std::string ParameterName;
    std::string DataType; // the data source's type name
    std::int16_t DataTypeNumber = 0;
    std::int32_t Direction = 0; // SPDirection numbering, held unchecked
    Variant DefaultValue;
    std::int16_t OrdianalPosition = 0;
    bool ParameterHasDefault = false;
    bool IsNullable = false;
    Variant CharacterMaximumLength;
    Variant NumericPrecision;
    Variant NumericScale;
    Variant Description;
    std::string LocalDataTypeName;

    // ParameterName by the clean-name rule.
    std::string ParameterCleanName() const;

    // The type of the parameter in a generated signature: "Variant" for a
    // nullable parameter, else from DataType (letter case ignored).
    std::string VBDataType() const;

    // A new parameter with every field of this one.
    std::shared_ptr<SPParameter> Clone() const;
};

// The clean-name rule of procedure and parameter names: the text before the
// first ";", without any of the characters ,.;:<>/?'[]{}\|`~!@#$%^&*()-=+ and
// the double quote.
std::string SPCleanNameOf(const std::string& name);
