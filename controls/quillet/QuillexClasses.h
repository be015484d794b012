#pragma once

#include "QuilletExport.h"

#include "QuillexObject.h"

#include <halvekbase/ProgIdFactory.h>

#include <memory>
#include <string_view>

class QWidget;

namespace quillet {

class PropertyBag;

// The library's creatable classes by ProgID, as their constructors leave
// them: a control made here has had neither InitProperties nor
// ReadProperties.
QUILLET_EXPORT const halvekbase::ProgIdFactory<QuillexObject>& QuillexClasses();

// A new object of the class registered under the ProgID, ready to use: a
// control comes initialised as a new one (its InitProperties run). An
// unknown ProgID raises VbError 429.
QUILLET_EXPORT std::unique_ptr<QuillexObject> CreateObject(std::string_view progId);

// A control of the library made by its ProgID and placed on the parent the
// host gives, which owns it. The first form makes a new control (its
// InitProperties run once placed, so it takes the parent's font); the second
// restores a saved one from the host's property bag (its ReadProperties run
// instead). A ProgID of a class that is no control raises 13 (Type
// mismatch), an unknown one 429.
QUILLET_EXPORT QWidget* CreateControl(std::string_view progId, QWidget* parent);
QUILLET_EXPORT QWidget* CreateControl(std::string_view progId, QWidget* parent, const PropertyBag& bag);

} // namespace quillet
