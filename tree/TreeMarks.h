#pragma once

#include "JOVClasses.h"
#include "NodeKey.h"

#include <string>
#include <vector>

// Which class a node stands for when the data-source lists are marked: a
// class node by its own key, a collection node by its first child's key;
// empty for any other node.
std::string MarkedClassName(const std::string& Tag, const NodeKey& Key, const NodeKey& FirstChildKey);

// The table to mark for a node on the tables tab; empty when none.
std::string TableOfNode(const JOVClasses& Classes, const std::string& Tag, const NodeKey& Key,
                        const NodeKey& FirstChildKey);

// The procedures to mark for a node on the procedures tab: the SPName of
// every method of a class node's class, in method order; none for any other
// node.
std::vector<std::string> ProceduresOfNode(const JOVClasses& Classes, const NodeKey& Key);

// The class names, in list order, whose methods call the procedure (exact).
std::vector<std::string> ClassesCallingProcedure(const JOVClasses& Classes, const std::string& SPName);
