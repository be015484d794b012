/*
 * Adds parameters to the keyed list; AddCopy stores a clone under the original's VariableName and
 * returns that clone.
 */
#include "ParameterList.h"

std::shared_ptr<MOXParameter> ParameterList::AddCopy(const MOXParameter& parameter) {
    return Append(parameter.Clone(), parameter.VariableName);
}

std::shared_ptr<MOXParameter> ParameterList::Append(std::shared_ptr<MOXParameter> parameter,
                                                    const std::string& sKey) {
    parameters_.Append(parameter, sKey);
    return parameter;
}
