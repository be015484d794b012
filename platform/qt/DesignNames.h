#pragma once

class QWidget;

// Screen readers and outside test drivers find controls by their design
// names, which are the Qt object names. Qt's accessibility does not publish
// object names, so every window and dialog calls this at the end of its
// constructor: each named child (and the window itself) without an accessible
// description gets its object name as one. Accessible names stay the
// visible text. It also installs our accessibility of tab bars
// (TabBarAccessibility.h) before any window is shown.
void PublishDesignNames(QWidget* window);
