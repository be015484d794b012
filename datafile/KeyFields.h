#pragma once

#include "Conversions.h"
#include "DataFileWriter.h"
#include "Variant.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One key line of a block: how a field of the block's object is written and
// how its line is read back. The fields of a block, in the order written,
// serve both the writer and the reader, so the two cannot drift apart.
template <class Owner> struct KeyField {
    std::string_view Key;
    // The value as written, or none when the line is left out.
    std::function<std::optional<std::string>(const Owner&)> Write;
    // Sets the field from a value read; empty for a line that is not read back.
    std::function<void(Owner&, const std::string&)> Read;
    // For a Boolean written only when True: sets it False, as an absent line means.
    std::function<void(Owner&)> SetAbsent;
};

// When a line is written.
enum class Written { Always, OnlyWhenTrue, OnlyWhenNotEmpty, OnlyWhenNotZero };

namespace KeyFields {

inline std::string BooleanText(bool value) {
    return value ? "True" : "False";
}

template <class Owner>
KeyField<Owner> Text(std::string_view key, std::string Owner::*field, Written when = Written::Always) {
    return {key,
            [field, when](const Owner& owner) -> std::optional<std::string> {
                if (when == Written::OnlyWhenNotEmpty && (owner.*field).empty()) {
                    return std::nullopt;
                }
                return owner.*field;
            },
            [field](Owner& owner, const std::string& value) { owner.*field = value; },
            {}};
}

template <class Owner>
KeyField<Owner> Boolean(std::string_view key, bool Owner::*field, Written when = Written::Always) {
    KeyField<Owner> result{
        key,
        [field, when](const Owner& owner) -> std::optional<std::string> {
            if (when == Written::OnlyWhenTrue && !(owner.*field)) {
                return std::nullopt;
            }
            return BooleanText(owner.*field);
        },
        [field](Owner& owner, const std::string& value) { owner.*field = Conversions::CBool(value); },
        {}};
    if (when == Written::OnlyWhenTrue) {
        result.SetAbsent = [field](Owner& owner) { owner.*field = false; };
    }
    return result;
}

template <class Owner, class Integer>
KeyField<Owner> Number(std::string_view key, Integer Owner::*field, Written when = Written::Always) {
    return {key,
            [field, when](const Owner& owner) -> std::optional<std::string> {
                if (when == Written::OnlyWhenNotZero && owner.*field == 0) {
                    return std::nullopt;
                }
                return std::to_string(owner.*field);
            },
            [field](Owner& owner, const std::string& value) {
                if constexpr (sizeof(Integer) == sizeof(std::int16_t)) {
                    owner.*field = Conversions::CInt(value);
                } else {
                    owner.*field = Conversions::CLng(value);
                }
            },
            {}};
}

// A Variant field: written as its text (empty for empty and null), read back as text.
template <class Owner> KeyField<Owner> VariantText(std::string_view key, Variant Owner::*field) {
    return {key,
            [field](const Owner& owner) -> std::optional<std::string> { return (owner.*field).ToText(); },
            [field](Owner& owner, const std::string& value) { owner.*field = Variant(value); },
            {}};
}

// The key and the value of a key line: its first two non-empty pieces
// between key separators, the value empty when there is no second piece. The
// key views the line. An empty line, or one of key separators alone, raises
// the text splitter's error.
struct KeyLineParts {
    std::string_view Key;
    std::string Value;
};
KeyLineParts SplitKeyLine(std::string_view line);

template <class Owner>
void WriteKeyLines(DataFileWriter& writer, const std::vector<KeyField<Owner>>& fields, const Owner& owner) {
    for (const KeyField<Owner>& field : fields) {
        if (const auto value = field.Write(owner)) {
            writer.KeyLine(field.Key, *value);
        }
    }
}

// Sets the field whose key equals the key read, letter case counting; other
// keys change nothing.
template <class Owner>
void ReadKeyLine(const std::vector<KeyField<Owner>>& fields, Owner& owner, const KeyLineParts& parts) {
    for (const KeyField<Owner>& field : fields) {
        if (field.Key == parts.Key && field.Read) {
            field.Read(owner, parts.Value);
            return;
        }
    }
}

} // namespace KeyFields
