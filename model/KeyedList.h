#pragma once

#include "AsciiCase.h"
#include "VbError.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The error of appending under a key that the list already holds.
inline VbError DuplicateKeyError() {
    return VbError(VbErrors::DuplicateKey,
                   "This key is already associated with an element of this collection");
}

// How a keyed list's item is addressed: a 1-based position or a key.
class IndexKey {
public:
    IndexKey(int position) : isPosition_(true), position_(position) {}
    IndexKey(long position) : isPosition_(true), position_(position) {}
    IndexKey(std::string key) : key_(std::move(key)) {}
    IndexKey(const char* key) : key_(key) {}

    bool IsPosition() const { return isPosition_; }
    long Position() const { return position_; }
    const std::string& Key() const { return key_; }

private:
    // Every member is set whatever the kind: with a variant, GCC 12's
    // optimiser took a key's read of the position for an uninitialised one.
    bool isPosition_ = false;
    long position_ = 0;
    std::string key_;
};

// The error of asking for an item that a list does not hold: error 9 for a
// position, error 5 for a key.
inline VbError NotFoundError(const IndexKey& index) {
    if (index.IsPosition()) {
        return VbError(VbErrors::SubscriptOutOfRange, "Subscript out of range");
    }
    return VbError(VbErrors::InvalidProcedureCall, "Invalid procedure call or argument");
}

// The ordered list of references under every list of the model: items stand in
// the order they were appended, positions count from 1, keys are optional,
// unique and compared without regard to ASCII case. Each list builds its own
// Add, Item, Remove and Clear on these operations, choosing per operation
// whether a failure raises (Append, Get, Erase) or is answered quietly
// (TryAppend, Find, TryErase), which is where the lists differ.
// A list with few keys finds one by walking its keys; one with many keeps an
// index of positions by key, so a list costs little more than its items and
// keys.
template <class T> class KeyedList {
public:
    using Pointer = std::shared_ptr<T>;
    using const_iterator = typename std::vector<Pointer>::const_iterator;

    // Appends the item itself under `key` (empty: without a key). A key already
    // held raises the duplicate-key error and appends nothing.
    void Append(Pointer item, const std::string& key = {}) {
        if (!key.empty() && PositionOfKey(key) != 0) {
            throw DuplicateKeyError();
        }
        // Whatever can fail happens before the first change, so a failed
        // append leaves the list as it was.
        std::string given = key;
        ReserveOneMore(items_);
        ReserveOneMore(keys_);
        std::vector<std::uint32_t> grown =
            key.empty() ? std::vector<std::uint32_t>() : LargerIndexFor(keyed_ + 1);
        keys_.push_back(std::move(given));
        items_.push_back(std::move(item));
        if (key.empty()) {
            return;
        }
        ++keyed_;
        if (!grown.empty()) {
            slots_.swap(grown);
            Reindex();
        } else if (!slots_.empty()) {
            Place(items_.size());
        }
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
        const long position = PositionOf(index);
        return position == 0 ? nullptr : items_[static_cast<std::size_t>(position - 1)];
    }

    // The item at a position or under a key; a missing one raises error 9 for a
    // position and error 5 for a key.
    Pointer Get(const IndexKey& index) const {
        Pointer item = Find(index);
        if (!item) {
            throw NotFoundError(index);
        }
        return item;
    }

    // The key of the item at a position as it was given; empty for an item
    // without a key. A position not held raises error 9.
    const std::string& KeyAt(long position) const {
        if (!InRange(position)) {
            throw NotFoundError(IndexKey(position));
        }
        return keys_[static_cast<std::size_t>(position - 1)];
    }

    bool Contains(const IndexKey& index) const noexcept { return Find(index) != nullptr; }
    bool HasKey(const std::string& key) const { return !key.empty() && Contains(IndexKey(key)); }

    // Takes out the item at a position or under a key; later items move up.
    // A missing item raises as Get does.
    void Erase(const IndexKey& index) {
        if (!TryErase(index)) {
            throw NotFoundError(index);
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
            --keyed_;
        }
        keys_.erase(keys_.begin() + offset);
        items_.erase(items_.begin() + offset);
        // The later items moved up: their places in the index change.
        Reindex();
        return true;
    }

    // Replaces the store by an empty one; items that callers hold stay valid.
    void Clear() {
        items_.clear();
        keys_.clear();
        slots_.clear();
        keyed_ = 0;
    }

    // Gives back the room kept for later appends, for a list that is complete
    // for now (one just read from a file).
    void ShrinkToFit() {
        items_.shrink_to_fit();
        keys_.shrink_to_fit();
    }

    long Count() const { return static_cast<long>(items_.size()); }
    bool Empty() const { return items_.empty(); }

    // The 1-based position of an item, or 0 when it is not in the list.
    long PositionOf(const IndexKey& index) const noexcept {
        if (index.IsPosition()) {
            return InRange(index.Position()) ? index.Position() : 0;
        }
        return index.Key().empty() ? 0 : PositionOfKey(index.Key());
    }

    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

private:
    // Room for one more element, growing the capacity by doubling so that a
    // long run of appends stays linear; most lists hold one or two items.
    template <class Vector> static void ReserveOneMore(Vector& vector) {
        if (vector.size() == vector.capacity()) {
            vector.reserve(vector.capacity() == 0 ? 1 : vector.capacity() * 2);
        }
    }

    // Lists with up to this many keys have no index.
    static constexpr std::size_t IndexFrom = 32;

    // The index holds the 1-based position of every keyed item in the slot
    // its key hashes to, or the next free one; 0 marks a free slot. It is
    // kept at most half full.
    static std::size_t HashOf(std::string_view key) noexcept {
        std::size_t hash = 14695981039346656037ULL;
        for (const char c : key) {
            hash = (hash ^ static_cast<unsigned char>(AsciiCase::Upper(c))) * 1099511628211ULL;
        }
        return hash;
    }

    // The position of the item under a non-empty key, or 0.
    long PositionOfKey(std::string_view key) const noexcept {
        if (slots_.empty()) {
            const auto found = std::find_if(keys_.begin(), keys_.end(), [key](const std::string& held) {
                return AsciiCase::Equal(held, key);
            });
            return found == keys_.end() ? 0 : static_cast<long>(found - keys_.begin() + 1);
        }
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = HashOf(key) & mask; slots_[slot] != 0; slot = (slot + 1) & mask) {
            if (AsciiCase::Equal(keys_[slots_[slot] - 1], key)) {
                return static_cast<long>(slots_[slot]);
            }
        }
        return 0;
    }

    // A new, empty index when a list of `count` keyed items needs a larger
    // one; else none.
    std::vector<std::uint32_t> LargerIndexFor(std::size_t count) const {
        if (count <= IndexFrom || 2 * count <= slots_.size()) {
            return {};
        }
        return std::vector<std::uint32_t>(std::bit_ceil(4 * count), 0);
    }

    void Place(std::size_t position) noexcept {
        const std::size_t mask = slots_.size() - 1;
        std::size_t slot = HashOf(keys_[position - 1]) & mask;
        while (slots_[slot] != 0) {
            slot = (slot + 1) & mask;
        }
        slots_[slot] = static_cast<std::uint32_t>(position);
    }

    void Reindex() noexcept {
        std::fill(slots_.begin(), slots_.end(), 0);
        if (slots_.empty()) {
            return;
        }
        for (std::size_t position = 1; position <= keys_.size(); ++position) {
            if (!keys_[position - 1].empty()) {
                Place(position);
            }
        }
    }

    bool InRange(long position) const noexcept {
        return position >= 1 && position <= static_cast<long>(items_.size());
    }

    std::vector<Pointer> items_;
    std::vector<std::string> keys_;    // key per item as given, empty for none
    std::vector<std::uint32_t> slots_; // the index of a list with many keys; empty for few
    std::size_t keyed_ = 0;            // the items with a key
};
