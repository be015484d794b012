#pragma once

#include "QuilletExport.h"

#include "Word.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quillet {

// The pieces of a split text in order, each keyed "." and its Sequence.
class QUILLET_EXPORT Words final {
public:
    // Appends a word keyed "." + Sequence.
    void Add(std::string Text, long Sequence);

    long Count() const { return static_cast<long>(words_.size()); }
    // The word at a 1-based position: outside 1 to Count raises 9.
    std::shared_ptr<Word> Item(long index) const;
    // The word under a key: an unknown key raises 5.
    std::shared_ptr<Word> Item(const std::string& key) const;

    auto begin() const { return words_.begin(); }
    auto end() const { return words_.end(); }

private:
    std::vector<std::shared_ptr<Word>> words_;
    std::map<std::string, std::size_t> keys_;
};

} // namespace quillet
