/*
 * Creates SP records and appends them; a given parameter list is stored itself, not copied.
 */
#include "SPs.h"

std::shared_ptr<SP> SPs::Add(const std::string& SPName, std::shared_ptr<::SPParameters> SPParameters,
                             const std::string& sKey) {
    auto procedure = std::make_shared<SP>();
    procedure->SPName = SPName;
    if (SPParameters) {
        procedure->SetSPParameters(std::move(SPParameters));
    }
    procedures_.Append(procedure, sKey);
    return procedure;
}
