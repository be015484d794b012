#pragma once

#include "JOVClass.h"
#include "KeyFields.h"
#include "MOXProject.h"

#include <vector>

// The key lines of every block of the data file, in the order written.
namespace BlockFields {

const std::vector<KeyField<MOXProject>>& Project();
const std::vector<KeyField<JOVClass>>& Class();
const std::vector<KeyField<MOXKey>>& Key();
const std::vector<KeyField<MOXColumn>>& KeyColumn();
const std::vector<KeyField<MOXRelationship>>& Relationship();
const std::vector<KeyField<MOXColumn>>& RelationshipColumn();
const std::vector<KeyField<MOXProperty>>& Property();
const std::vector<KeyField<MOXLookupField>>& LookupField();
const std::vector<KeyField<MOXMethod>>& Method();
const std::vector<KeyField<SP>>& StoredProcedure();
const std::vector<KeyField<SPParameter>>& StoredProcedureParameter();
// A method's argument or an event's parameter.
const std::vector<KeyField<MOXParameter>>& Argument();
const std::vector<KeyField<moxEvent>>& Event();

} // namespace BlockFields
