#pragma once

#include <cstdint>
#include <memory>
#include <string>

// One argument of a method or one parameter of an event.
class MOXParameter {
public:
    std::string VariableName; // the name in the generated signature; the key in its list
    std::string ParameterDataType;
    bool ByValIndicator = false; // false: by reference
    bool OptionalIndicator = false;
    std::string DefaultValue; // source text of an optional argument's default
    bool IsArray = false;
    std::int16_t Index = 0; // position number as its creator assigns it
    std::string ColumnName; // the table column a method argument stands for

    // A new parameter with every field of this one.
    std::shared_ptr<MOXParameter> Clone() const { return std::make_shared<MOXParameter>(*this); }
};
