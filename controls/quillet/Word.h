#pragma once

#include "QuilletExport.h"

#include <string>

namespace quillet {

// One piece of a split text. The list holds the word itself, so a Text set
// through an item is what later reads through the list see.
struct Word {
    std::string Text;
    long Sequence = 0;
};

} // namespace quillet
