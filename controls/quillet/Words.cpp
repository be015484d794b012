/*
 * Keeps words in the order they were added, with a map from "." + Sequence to each word's
 * position, so a lookup by position and a lookup by key return the same shared word.
 */
#include "quillet/Words.h"

#include "VbError.h"

namespace quillet {

void Words::Add(std::string Text, long Sequence) {
    // emplace keeps the first entry for a repeated key: after adding Sequence 3 twice, ".3" finds
    // the first word, though the list holds both.
    keys_.emplace("." + std::to_string(Sequence), words_.size());
    words_.push_back(std::make_shared<Word>(Word{std::move(Text), Sequence}));
}

std::shared_ptr<Word> Words::Item(long index) const {
    // With a Count of 3, indexes 1 to 3 reach words_[0] to words_[2].
    if (index < 1 || index > Count()) {
        throw VbError(VbErrors::SubscriptOutOfRange, "Subscript out of range");
    }
    return words_[static_cast<std::size_t>(index - 1)];
}

std::shared_ptr<Word> Words::Item(const std::string& key) const {
    const auto found = keys_.find(key);
    if (found == keys_.end()) {
        throw VbError(VbErrors::InvalidProcedureCall, "Invalid procedure call or argument");
    }
    return words_[found->second];
}

} // namespace quillet
