#pragma once

#include "VbError.h"

#include <functional>

// The number of the VbError that the action raises, or 0 when it raises none.
inline long ErrorNumberOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const VbError& error) {
        return error.Number;
    }
    return 0;
}
