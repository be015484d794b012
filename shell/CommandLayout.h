#pragma once

class CommandBar;

// Lays out the main window's bands and their tools, in layout order, with
// their captions and toolbar pictures.
void BuildCommandLayout(CommandBar& bar);
