#pragma once

#include "KeyedList.h"
#include "MOXOutput.h"

#include <memory>
#include <string>

// The ordered list of generated lines that every code writer returns. It reads
// the run's code-text colour at each Add, so it must not outlive its colours.
class MOXOutputs {
public:
    explicit MOXOutputs(const PreviewColours& colours) : colours_(&colours) {}

    // Appends a line; a ForeColor of exactly -1 becomes the code-text colour in
    // force now. A key already held raises error 457 and adds nothing. The
    // texts are taken by value, so that a line built for the call is moved
    // in, not copied.
    std::shared_ptr<MOXOutput> Add(std::string LineText, bool Bold = false, OleColor ForeColor = 0,
                                   std::string Icon = {}, const std::string& sKey = {});

    std::shared_ptr<MOXOutput> Item(const IndexKey& vntIndexKey) const { return lines_.Get(vntIndexKey); }
    long Count() const { return lines_.Count(); }
    void Remove(const IndexKey& vntIndexKey) { lines_.Erase(vntIndexKey); }

    const PreviewColours& Colours() const { return *colours_; }

    auto begin() const { return lines_.begin(); }
    auto end() const { return lines_.end(); }

private:
    const PreviewColours* colours_;
    KeyedList<MOXOutput> lines_;
};
