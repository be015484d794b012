#pragma once

#include <QIcon>
#include <functional>
#include <string>

class MOXOutputs;
class QComboBox;
class QTreeWidget;

// The picture of an icon key of the main window's image list; a null icon
// for a key the list lacks.
using IconLookup = std::function<QIcon(const std::string& Key)>;

// Appends the lines to the one-column list, each with its text, bold flag,
// colour and (for a known icon key) small icon, or the empty room of one; a line with a known icon key
// also becomes a combo entry with the line's text. The combo's first entry
// is selected at the end.
void RenderOutputs(const MOXOutputs& Outputs, QTreeWidget& ListViewControl, QComboBox& Navigate,
                   const IconLookup& Icons);
