#pragma once

#include "Conversions.h"
#include "DataFile.h"
#include "DataFileLines.h"
#include "Variant.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One key line of a block: how a field of the block's object is written and
// how its line is read back. The fields of a block, in the order written,
// serve both the writer and the reader, so the two cannot drift apart.
template <class Owner> struct KeyField {
    std::string_view Key;
    // The value as written, or none when the line is left out. The value
    // views the owner's field, a constant, or the scratch text, which a value
    // made for the line is put in, so that writing copies nothing.
    std::function<std::optional<std::string_view>(const Owner&, std::string& scratch)> Write;
    // Sets the field from a value read; empty for a line that is not read back.
    std::function<void(Owner&, std::string_view)> Read;
    // For a Boolean written only when True: sets it False, as an absent line means.
    std::function<void(Owner&)> SetAbsent;
    // A free text that may hold a line break, whose rest the lines after its
    // key line then hold.
    bool SpansLines = false;
};

// When a line is written.
enum class Written { Always, OnlyWhenTrue, OnlyWhenNotEmpty, OnlyWhenNotZero };

namespace KeyFields {

inline std::string_view BooleanText(bool value) {
    return value ? "True" : "False";
}

template <class Owner>
KeyField<Owner> Text(std::string_view key, std::string Owner::*field, Written when = Written::Always) {
    return {key,
            [field, when](const Owner& owner, std::string&) -> std::optional<std::string_view> {
                if (when == Written::OnlyWhenNotEmpty && (owner.*field).empty()) {
                    return std::nullopt;
                }
                return owner.*field;
            },
            [field](Owner& owner, std::string_view value) { owner.*field = value; },
            {}};
}

template <class Owner>
KeyField<Owner> Boolean(std::string_view key, bool Owner::*field, Written when = Written::Always) {
    KeyField<Owner> result{
        key,
        [field, when](const Owner& owner, std::string&) -> std::optional<std::string_view> {
            if (when == Written::OnlyWhenTrue && !(owner.*field)) {
                return std::nullopt;
            }
            return BooleanText(owner.*field);
        },
        [field](Owner& owner, std::string_view value) { owner.*field = Conversions::CBool(value); },
        {}};
    if (when == Written::OnlyWhenTrue) {
        result.SetAbsent = [field](Owner& owner) { owner.*field = false; };
    }
    return result;
}

template <class Owner, class Integer>
KeyField<Owner> Number(std::string_view key, Integer Owner::*field, Written when = Written::Always) {
    return {key,
            [field, when](const Owner& owner, std::string& scratch) -> std::optional<std::string_view> {
                if (when == Written::OnlyWhenNotZero && owner.*field == 0) {
                    return std::nullopt;
                }
                char digits[16];
                const auto end = std::to_chars(std::begin(digits), std::end(digits), owner.*field).ptr;
                scratch.assign(digits, end);
                return scratch;
            },
            [field](Owner& owner, std::string_view value) {
                if constexpr (sizeof(Integer) == sizeof(std::int16_t)) {
                    owner.*field = Conversions::CInt(value);
                } else {
                    owner.*field = Conversions::CLng(value);
                }
            },
            {}};
}

// A field whose value may hold a line break: the lines after its key line
// that hold no separator are the rest of its value, never key lines.
template <class Owner> KeyField<Owner> SpanningLines(KeyField<Owner> field) {
    field.SpansLines = true;
    return field;
}

// A Variant field: written as its text (empty for empty and null), read back as text.
template <class Owner> KeyField<Owner> VariantText(std::string_view key, Variant Owner::*field) {
    return {key,
            [field](const Owner& owner, std::string& scratch) -> std::optional<std::string_view> {
                scratch = (owner.*field).ToText();
                return scratch;
            },
            [field](Owner& owner, std::string_view value) { owner.*field = Variant(std::string(value)); },
            {}};
}

// The key and the value of a key line: its first two non-empty pieces
// between key separators, the value empty when there is no second piece. The
// key views the line. An empty line, or one of key separators alone, raises
// the text splitter's error.
struct KeyLineParts {
    std::string_view Key;
    std::string_view Value;
};
KeyLineParts SplitKeyLine(std::string_view line);

// The key a line begins with when it holds no key separator: a key line
// that lost its separator, whose value would be read as empty and written
// back so by the next save. None for a line with a separator, and for one
// that begins with no key of the block: the rest of a value that held a line
// break, which the reader passes over (as it does the rest of a value that
// may span lines, whatever it begins with: see ValueRest). Of two keys that
// begin the line, the longer one.
template <class Owner>
std::optional<std::string_view> KeyWithoutSeparator(const std::vector<KeyField<Owner>>& fields,
                                                    std::string_view line) {
    if (line.find(DataFile::KeySeparator) != std::string_view::npos) {
        return std::nullopt;
    }
    std::optional<std::string_view> found;
    for (const KeyField<Owner>& field : fields) {
        if (line.starts_with(field.Key) && (!found || field.Key.size() > found->size())) {
            found = field.Key;
        }
    }
    return found;
}

// Whether a key line holds a value that may span lines: the text before its
// first separator is the key of such a field.
template <class Owner>
bool BeginsSpanningValue(const std::vector<KeyField<Owner>>& fields, std::string_view line) {
    const std::size_t separator = line.find(DataFile::KeySeparator);
    if (separator == std::string_view::npos) {
        return false;
    }
    const std::string_view key = line.substr(0, separator);
    return std::any_of(fields.begin(), fields.end(),
                       [key](const KeyField<Owner>& field) { return field.SpansLines && field.Key == key; });
}

// How a report describes such a line, after "Invalid file format: ".
std::string MissingSeparator(std::size_t lineNumber, std::string_view key);

// Tells, along the lines of one block, the rest of a value that may span
// lines from a key line: a line without a separator is such a rest when it
// follows the key line of such a value, with only empty lines or other rests
// between. A rest may begin with any key's text ("Scope of the ..."); it is
// never read as a key line.
template <class Owner> class ValueRest {
public:
    explicit ValueRest(const std::vector<KeyField<Owner>>& fields) : fields_(&fields) {}

    // Whether the line, the block's next non-empty one, is such a rest.
    bool IsRest(std::string_view line) {
        if (spanning_ && line.find(DataFile::KeySeparator) == std::string_view::npos) {
            return true;
        }
        spanning_ = BeginsSpanningValue(*fields_, line);
        return false;
    }

    // A line that is not the block's own stood between: no rest follows.
    void Interrupt() { spanning_ = false; }

private:
    const std::vector<KeyField<Owner>>* fields_;
    bool spanning_ = false;
};

template <class Owner>
void WriteKeyLines(DataFileLines& writer, const std::vector<KeyField<Owner>>& fields, const Owner& owner) {
    std::string scratch;
    for (const KeyField<Owner>& field : fields) {
        if (const auto value = field.Write(owner, scratch)) {
            writer.KeyLine(field.Key, *value);
        }
    }
}

// Sets the field whose key equals the key read, letter case counting; other
// keys change nothing. The keys of a block are unique, and its lines mostly
// stand in the order written, so the search begins after the field that the
// line before set (next, which it moves on).
template <class Owner>
void ReadKeyLine(const std::vector<KeyField<Owner>>& fields, Owner& owner, const KeyLineParts& parts,
                 std::size_t& next) {
    const std::size_t count = fields.size();
    for (std::size_t step = 0; step < count; ++step) {
        const std::size_t at = (next + step) % count;
        const KeyField<Owner>& field = fields[at];
        if (field.Key == parts.Key) {
            if (field.Read) {
                field.Read(owner, parts.Value);
            }
            next = at + 1;
            return;
        }
    }
}

} // namespace KeyFields
