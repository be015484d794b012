#pragma once

#include "Variant.h"

#include <string>

// One piece of a split text.
struct Word {
    Variant UserData; // the caller's data: a copied value or a shared object
    long Sequence = 0;
    std::string Text;
};
