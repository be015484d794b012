#pragma once

#include "CSProcess.h"
#include "StellionExport.h"

#include <halvekbase/ProgIdFactory.h>

#include <memory>
#include <string_view>

namespace JOVCS {

// The library's creatable classes by ProgID: JOVCS.CSProcess.
STELLION_EXPORT const halvekbase::ProgIdFactory<CSProcess>& StellionClasses();

// A new object of the class registered under the ProgID; an unknown ProgID
// raises VbError 429.
STELLION_EXPORT std::unique_ptr<CSProcess> CreateObject(std::string_view progId);

} // namespace JOVCS
