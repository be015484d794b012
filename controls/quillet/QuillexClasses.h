#pragma once

#include "ProgIdFactory.h"
#include "QuillexObject.h"

#include <memory>
#include <string_view>

namespace quillet {

// The library's creatable classes by ProgID.
const ProgIdFactory<QuillexObject>& QuillexClasses();

// A new object of the class registered under the ProgID; an unknown ProgID
// raises VbError 429.
std::unique_ptr<QuillexObject> CreateObject(std::string_view progId);

} // namespace quillet
