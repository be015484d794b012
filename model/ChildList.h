#pragma once

#include <memory>

// A child list as an item holds it: created from the arguments on the first
// read while none is held, then kept and returned.
template <class List, class... Args>
std::shared_ptr<List> HeldOrCreated(std::shared_ptr<List>& held, const Args&... args) {
    if (!held) {
        held = std::make_shared<List>(args...);
    }
    return held;
}
