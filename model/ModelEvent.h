#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

// A notification of a model object: listeners are called in the order they
// were added, synchronously, before the raising operation goes on. An
// exception thrown by a listener reaches the raising operation.
template <class... Args> class ModelEvent {
public:
    using Listener = std::function<void(Args...)>;

    // The number identifies the listener for RemoveListener; a listener that
    // outlives nothing it refers to never needs it.
    std::size_t AddListener(Listener listener) {
        listeners_.push_back({++lastId_, std::move(listener)});
        return lastId_;
    }

    void RemoveListener(std::size_t id) {
        std::erase_if(listeners_, [id](const Entry& entry) { return entry.Id == id; });
    }

    void Raise(Args... args) const {
        const std::vector<Entry> listeners = listeners_; // a listener may add another
        for (const Entry& entry : listeners) {
            entry.Call(args...);
        }
    }

private:
    struct Entry {
        std::size_t Id;
        Listener Call;
    };
    std::vector<Entry> listeners_;
    std::size_t lastId_ = 0;
};
