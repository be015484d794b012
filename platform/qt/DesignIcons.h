#pragma once

#include <QIcon>
#include <string>

// The one registry of the program's own images, by the keys the windows use
// for them ("Table", "SP"); an empty or unknown key gives no icon.
QIcon DesignIcon(const std::string& key);
