#pragma once

#include "KeyedList.h"
#include "MOXOutput.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// The ordered list of generated lines that every code writer returns. It reads
// the run's code-text colour at each Add, so it must not outlive its colours.
// Lines are kept in blocks, not one heap object each: a run makes hundreds of
// thousands of them. A line handed out by Add or Item stays valid, and the
// same line, as long as its holder keeps it, whatever happens to the list.
class MOXOutputs {
public:
    using const_iterator = std::vector<MOXOutput*>::const_iterator;

    explicit MOXOutputs(const PreviewColours& colours) : colours_(&colours) {}

    // Appends a line; a ForeColor of exactly -1 becomes the code-text colour in
    // force now. A key already held raises error 457 and adds nothing. The
    // texts are taken by value, so that a line built for the call is moved
    // in, not copied.
    std::shared_ptr<MOXOutput> Add(std::string LineText, bool Bold = false, OleColor ForeColor = 0,
                                   std::string Icon = {}, const std::string& sKey = {});
    // As Add without a key, for a writer that keeps no handle: making one
    // costs two atomic steps of the shared count, for every generated line.
    MOXOutput& Append(std::string LineText, bool Bold, OleColor ForeColor, std::string Icon = {});

    // The line at a 1-based position or under a key (compared without regard
    // to ASCII case); a missing one raises error 9 for a position and error 5
    // for a key.
    std::shared_ptr<MOXOutput> Item(const IndexKey& vntIndexKey) const { return Handle(LineAt(vntIndexKey)); }
    long Count() const { return static_cast<long>(order_.size()); }
    // Takes a line out; later lines move up. A missing one raises as Item does.
    void Remove(const IndexKey& vntIndexKey);

    const PreviewColours& Colours() const { return *colours_; }

    // The lines in order, as pointers into the list's blocks.
    const_iterator begin() const { return order_.begin(); }
    const_iterator end() const { return order_.end(); }

private:
    // Blocks that never move a line once it is in: each block is filled up to
    // the room it was made with, and the next one is twice as large.
    struct Blocks {
        std::vector<std::vector<MOXOutput>> held;
        MOXOutput& Append(MOXOutput line);
    };

    MOXOutput* LineAt(const IndexKey& vntIndexKey) const;
    std::shared_ptr<MOXOutput> Handle(MOXOutput* line) const { return {blocks_, line}; }

    const PreviewColours* colours_;
    // Shared with the handles given out and with copies of the list; made at
    // the first Add.
    std::shared_ptr<Blocks> blocks_;
    std::vector<MOXOutput*> order_;
    // Keyed lines by their key in upper case; most lists have none.
    std::unordered_map<std::string, MOXOutput*> keys_;
};
