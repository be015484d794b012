#pragma once

#include <string_view>

class QWidget;

namespace ostra {

// The library's control made by its ProgID (Ostra.QuilletCaption) and placed
// on the parent the host gives, which owns it; an unknown ProgID raises
// VbError 429.
QWidget* CreateControl(std::string_view progId, QWidget* parent);

} // namespace ostra
