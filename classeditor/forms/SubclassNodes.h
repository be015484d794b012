#pragma once

#include <string>
#include <vector>

class TreeNodes;

// The texts of the project tree's nodes below the class's node, level by
// level, for the edit commit's check of subclass methods: each is marked
// bold while walked, and no node of the tree is left bold. None when no node
// holds the class.
std::vector<std::string> SubclassNodeTexts(TreeNodes& Nodes, const std::string& ClassName);
