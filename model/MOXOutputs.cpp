#include "MOXOutputs.h"

#include "AsciiCase.h"
#include "Globals.h"

#include <algorithm>

namespace {
// The room of a list's first block, and of the largest, in lines.
constexpr std::size_t FirstBlock = 16;
constexpr std::size_t LargestBlock = 4096;
} // namespace

MOXOutput& MOXOutputs::Blocks::Append(MOXOutput line) {
    if (held.empty() || held.back().size() == held.back().capacity()) {
        std::vector<MOXOutput> block;
        block.reserve(held.empty() ? FirstBlock : std::min(2 * held.back().capacity(), LargestBlock));
        held.push_back(std::move(block));
    }
    return held.back().emplace_back(std::move(line));
}

std::shared_ptr<MOXOutput> MOXOutputs::Add(std::string LineText, bool Bold, OleColor ForeColor,
                                           std::string Icon, const std::string& sKey) {
    if (sKey.empty()) {
        return Handle(&Append(std::move(LineText), Bold, ForeColor, std::move(Icon)));
    }
    // The key is taken first, so that a duplicate adds nothing.
    const auto [keyed, added] = keys_.emplace(AsciiCase::ToUpper(sKey), nullptr);
    if (!added) {
        throw DuplicateKeyError();
    }
    try {
        keyed->second = &Append(std::move(LineText), Bold, ForeColor, std::move(Icon));
    } catch (...) {
        keys_.erase(keyed);
        throw;
    }
    return Handle(keyed->second);
}

MOXOutput& MOXOutputs::Append(std::string LineText, bool Bold, OleColor ForeColor, std::string Icon) {
    if (!blocks_) {
        blocks_ = std::make_shared<Blocks>();
    }
    // Whatever can fail comes before the line joins the order: a line left in
    // a block alone is not in the list.
    if (order_.size() == order_.capacity()) {
        order_.reserve(std::max(FirstBlock, 2 * order_.capacity()));
    }
    // Backticks of model text come back as themselves once every template
    // backtick has become a double quote.
    std::ranges::replace(LineText, Globals::KeptBacktick, '`');
    MOXOutput& line = blocks_->Append(MOXOutput{
        .Icon = std::move(Icon),
        .ForeColor = ForeColor == -1 ? colours_->PreviewPaneCodeTextColor : ForeColor,
        .Bold = Bold,
        .LineText = std::move(LineText),
    });
    order_.push_back(&line);
    return line;
}

MOXOutput* MOXOutputs::LineAt(const IndexKey& vntIndexKey) const {
    if (vntIndexKey.IsPosition()) {
        if (const long position = vntIndexKey.Position(); position >= 1 && position <= Count()) {
            return order_[static_cast<std::size_t>(position - 1)];
        }
    } else if (const auto found = keys_.find(AsciiCase::ToUpper(vntIndexKey.Key())); found != keys_.end()) {
        return found->second;
    }
    throw NotFoundError(vntIndexKey);
}

void MOXOutputs::Remove(const IndexKey& vntIndexKey) {
    MOXOutput* const line = LineAt(vntIndexKey);
    std::erase_if(keys_, [line](const auto& keyed) { return keyed.second == line; });
    std::erase(order_, line);
}
