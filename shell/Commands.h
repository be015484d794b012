#pragma once

#include <QString>
#include <string>

class QTreeWidgetItem;
class frmMain;

// Writes "Not available yet." into the "Status" panel, for a command whose
// window comes later.
void NotAvailableYet(frmMain& window);

// The parent a new class gets from the selected tree node: a class node's
// key (its class name), a collection node's class (its only child's key),
// "n/a" (a top-level class) for any other node or none.
std::string NewClassParent(const QTreeWidgetItem* Node);

// The maker's home page; a placeholder address of ours.
inline constexpr const char* HomePageAddress = "https://www.example.com/";
