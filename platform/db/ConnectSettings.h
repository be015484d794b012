#pragma once

// A data source's connect-time statements (its ConnSettings) as the PostgreSQL
// driver reads them.

#include <string>
#include <string_view>
#include <vector>

namespace db {

// A data source's ConnSettings as the PostgreSQL driver reads it: a value of
// at most two blank-separated words is percent-encoded ("+" a blank, "%XX"
// a byte, as older setup dialogs wrote it), and the text is then cut at
// every ";", each part sent as a statement of its own.
struct ConnectSettings {
    // The text the driver cuts into statements: the value decoded, up to a
    // decoded NUL.
    std::string Text;
    // The statements as the driver sends them; parts of blanks alone left out.
    std::vector<std::string> Statements;
    // Each is a SET or RESET that a hand-back can send again as the driver
    // sent it at the connect, with the same meaning: not the client encoding,
    // which the driver sets again after them, and no "{", "}" or "?", which
    // the driver reads as its own escapes and parameter markers.
    bool RunAgain = true;
    // Why the layer cannot read the value as the driver does, and what to
    // write instead; empty when it can.
    std::string Refusal;
};

ConnectSettings ReadConnectSettings(std::string_view value);

// Whether a statement reads the same inside a text of several statements
// as it did alone at the connect, whatever client encoding and
// standard_conforming_strings a call left: the server reads such a text
// whole, before its first statement runs. ASCII reads alike in every client
// encoding, and without a backslash a string reads alike either way, but a
// Unicode escape ("U&'...'", with or without an escape character of its
// own) is refused while standard_conforming_strings is off; a "--" comment
// would run on into what follows it.
bool ReadsAlikeInOneText(std::string_view statement);

// Whether a statement begins or ends a transaction block, or sets or
// releases a savepoint in one: its first word, after blanks and comments,
// is one of those commands'.
bool ControlsTransaction(std::string_view statement);

} // namespace db
