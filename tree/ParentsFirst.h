#pragma once

#include "JOVClass.h"

#include <memory>
#include <vector>

// The classes in the order a rebuild needs: the top-level classes (empty
// ParentClassName) in their order, then step by step the first class in the
// old order whose parent (exact name) has joined. When no class can join that
// way, one joins as if it were top-level: the first whose parent is no other
// remaining class, else the first remaining (a loop). So every class is kept,
// each parent before its children wherever the parent exists.
std::vector<std::shared_ptr<JOVClass>> ParentsFirst(const std::vector<std::shared_ptr<JOVClass>>& Classes);
