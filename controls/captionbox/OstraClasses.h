#pragma once

#include "OstraExport.h"

#include <halvekbase/VbError.h>
#include <quillet/PropertyBag.h>
#include <string_view>

class QWidget;

namespace ostra {

// The library's control made by its ProgID (Ostra.QuilletCaption) and placed
// on the parent the host gives, which owns it. The first form makes a new
// control (its InitProperties run once placed, so it takes the parent's
// font); the second restores a saved one from the host's property bag (its
// ReadProperties run instead). An unknown ProgID raises VbError 429.
OSTRA_EXPORT QWidget* CreateControl(std::string_view progId, QWidget* parent);
OSTRA_EXPORT QWidget* CreateControl(std::string_view progId, QWidget* parent,
                                    const quillet::PropertyBag& bag);

} // namespace ostra
