#pragma once

#include <functional>
#include <utility>
#include <vector>

// A notification of a model object: listeners are called in the order they
// were added, synchronously, before the raising operation goes on. An
// exception thrown by a listener reaches the raising operation.
template <class... Args>
class ModelEvent {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }

    void Raise(Args... args) const {
        const std::vector<Listener> listeners = listeners_; // a listener may add another
        for (const Listener& listener : listeners) {
            listener(args...);
        }
    }

private:
    std::vector<Listener> listeners_;
};
