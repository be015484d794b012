#pragma once

#include "ProgIdFactory.h"
#include "QuillexObject.h"

#include <memory>
#include <string_view>

class QWidget;

namespace quillet {

// The library's creatable classes by ProgID.
const ProgIdFactory<QuillexObject>& QuillexClasses();

// A new object of the class registered under the ProgID; an unknown ProgID
// raises VbError 429.
std::unique_ptr<QuillexObject> CreateObject(std::string_view progId);

// A control of the library made by its ProgID and placed on the parent the
// host gives, which owns it; a ProgID of a class that is no control raises
// 13 (Type mismatch).
QWidget* CreateControl(std::string_view progId, QWidget* parent);

} // namespace quillet
