/*
 * Builds stored-procedure parameter lists: Add makes a parameter from three fields and appends it,
 * and Clone deep-copies a list.
 */
#include "SPParameters.h"

std::shared_ptr<SPParameter> SPParameters::Add(const std::string& ParameterName, const std::string& DataType,
                                               std::int16_t DataTypeNumber, const std::string& sKey) {
    auto parameter = std::make_shared<SPParameter>();
    parameter->ParameterName = ParameterName;
    parameter->DataType = DataType;
    parameter->DataTypeNumber = DataTypeNumber;
    parameters_.Append(parameter, sKey);
    return parameter;
}

std::shared_ptr<SPParameters> SPParameters::Clone() const {
    auto copy = std::make_shared<SPParameters>();
    // Positions run from 1 to Count, so the copy keeps the order and each key.
    for (long position = 1; position <= Count(); ++position) {
        copy->parameters_.Append(parameters_.Get(position)->Clone(), parameters_.KeyAt(position));
    }
    return copy;
}
