#pragma once

#include "KeyedList.h"
#include "Word.h"

#include <memory>
#include <optional>
#include <string>

// The pieces of a split text, in order, optionally keyed.
class Words {
public:
    // Creates and appends a word; UserData is set only when given. A key
    // already held raises error 457 and adds nothing.
    std::shared_ptr<Word> Add(const std::string& Text = {}, long Sequence = 0,
                              const std::optional<Variant>& UserData = std::nullopt, const std::string& sKey = {});

    std::shared_ptr<Word> Item(const IndexKey& vntIndexKey) const { return words_.Get(vntIndexKey); }
    long Count() const { return words_.Count(); }
    void Remove(const IndexKey& vntIndexKey) { words_.Erase(vntIndexKey); }
    void Clear() { words_.Clear(); }

    auto begin() const { return words_.begin(); }
    auto end() const { return words_.end(); }

private:
    KeyedList<Word> words_;
};
