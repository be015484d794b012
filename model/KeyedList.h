#pragma once

#include "AsciiCase.h"
#include "VbError.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

// The error of appending under a key that the list already holds.
inline VbError DuplicateKeyError() {
    return VbError(VbErrors::DuplicateKey,
                   "This key is already associated with an element of this collection");
}

// How a keyed list's item is addressed: a 1-based position or a key.
class IndexKey {
public:
    IndexKey(int position) : value_(static_cast<long>(position)) {}
    IndexKey(long position) : value_(position) {}
    IndexKey(std::string key) : value_(std::move(key)) {}
    IndexKey(const char* key) : value_(std::string(key)) {}

    bool IsPosition() const { return std::holds_alternative<long>(value_); }
    long Position() const { return std::get<long>(value_); }
    const std::string& Key() const { return std::get<std::string>(value_); }

private:
    std::variant<long, std::string> value_;
};

// The ordered list of references under every list of the model: items stand in
// the order they were appended, positions count from 1, keys are optional,
// unique and compared without regard to ASCII case. Each list builds its own
// Add, Item, Remove and Clear on these operations, choosing per operation
// whether a failure raises (Append, Get, Erase) or is answered quietly
// (TryAppend, Find, TryErase), which is where the lists differ.
template <class T> class KeyedList {
public:
    using Pointer = std::shared_ptr<T>;
    using const_iterator = typename std::vector<Pointer>::const_iterator;

    // Appends the item itself under `key` (empty: without a key). A key already
    // held raises the duplicate-key error and appends nothing.
    void Append(Pointer item, const std::string& key = {}) {
        std::string given = key;
        std::string folded = AsciiCase::ToUpper(key);
        if (!key.empty() && byKey_.count(folded) != 0) {
            throw DuplicateKeyError();
        }
        // Whatever can fail happens before the first change, so a failed
        // append leaves the list as it was.
        ReserveOneMore(items_);
        ReserveOneMore(keys_);
        if (!key.empty()) {
            byKey_.emplace(std::move(folded), item);
        }
        keys_.push_back(std::move(given));
        items_.push_back(std::move(item));
    }

    // As Append, but a failure appends nothing and answers false.
    bool TryAppend(Pointer item, const std::string& key = {}) noexcept {
        try {
            Append(std::move(item), key);
            return true;
        } catch (...) {
            return false;
        }
    }

    // The item at a position or under a key; null when there is none.
    Pointer Find(const IndexKey& index) const noexcept {
        if (index.IsPosition()) {
            const long position = index.Position();
            return InRange(position) ? items_[static_cast<std::size_t>(position - 1)] : nullptr;
        }
        const auto found = byKey_.find(AsciiCase::ToUpper(index.Key()));
        return found == byKey_.end() ? nullptr : found->second;
    }

    // The item at a position or under a key; a missing one raises error 9 for a
    // position and error 5 for a key.
    Pointer Get(const IndexKey& index) const {
        Pointer item = Find(index);
        if (!item) {
            throw NotFound(index);
        }
        return item;
    }

    // The key of the item at a position as it was given; empty for an item
    // without a key. A position not held raises error 9.
    const std::string& KeyAt(long position) const {
        if (!InRange(position)) {
            throw NotFound(IndexKey(position));
        }
        return keys_[static_cast<std::size_t>(position - 1)];
    }

    bool Contains(const IndexKey& index) const noexcept { return Find(index) != nullptr; }
    bool HasKey(const std::string& key) const { return !key.empty() && Contains(IndexKey(key)); }

    // Takes out the item at a position or under a key; later items move up.
    // A missing item raises as Get does.
    void Erase(const IndexKey& index) {
        if (!TryErase(index)) {
            throw NotFound(index);
        }
    }

    // As Erase, but a missing item is ignored; answers whether one was taken out.
    bool TryErase(const IndexKey& index) noexcept {
        const long position = PositionOf(index);
        if (position == 0) {
            return false;
        }
        const auto offset = static_cast<std::ptrdiff_t>(position - 1);
        if (!keys_[position - 1].empty()) {
            byKey_.erase(AsciiCase::ToUpper(keys_[position - 1]));
        }
        keys_.erase(keys_.begin() + offset);
        items_.erase(items_.begin() + offset);
        return true;
    }

    // Replaces the store by an empty one; items that callers hold stay valid.
    void Clear() {
        items_.clear();
        keys_.clear();
        byKey_.clear();
    }

    long Count() const { return static_cast<long>(items_.size()); }
    bool Empty() const { return items_.empty(); }

    // The 1-based position of an item, or 0 when it is not in the list.
    long PositionOf(const IndexKey& index) const noexcept {
        if (index.IsPosition()) {
            return InRange(index.Position()) ? index.Position() : 0;
        }
        const std::string& key = index.Key();
        if (key.empty()) {
            return 0;
        }
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            if (AsciiCase::Equal(keys_[i], key)) {
                return static_cast<long>(i + 1);
            }
        }
        return 0;
    }

    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

private:
    // Room for one more element, growing the capacity by doubling so that a
    // long run of appends stays linear.
    template <class Vector> static void ReserveOneMore(Vector& vector) {
        if (vector.size() == vector.capacity()) {
            vector.reserve(vector.capacity() == 0 ? 8 : vector.capacity() * 2);
        }
    }

    bool InRange(long position) const noexcept {
        return position >= 1 && position <= static_cast<long>(items_.size());
    }

    static VbError NotFound(const IndexKey& index) {
        if (index.IsPosition()) {
            return VbError(VbErrors::SubscriptOutOfRange, "Subscript out of range");
        }
        return VbError(VbErrors::InvalidProcedureCall, "Invalid procedure call or argument");
    }

    std::vector<Pointer> items_;
    std::vector<std::string> keys_;                  // key per item as given, empty for none
    std::unordered_map<std::string, Pointer> byKey_; // by upper-cased key
};
