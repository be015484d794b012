#pragma once

class CommandBar;

// Lays out the main window's bands and their tools, in layout order, with
// their captions and, unless left out, their toolbar pictures.
void BuildCommandLayout(CommandBar& bar, bool withPictures = true);
