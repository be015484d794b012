#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace db {

// A data source's ConnSettings as the PostgreSQL driver reads it: a value of
// at most two blank-separated words is percent-encoded ("+" a blank, "%XX"
// a byte, as older setup dialogs wrote it), and the text is then cut at
// every ";", each part sent as a statement of its own.
struct ConnectSettings {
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

// Gives the PostgreSQL driver its connect-time statements in the ODBC string
// (which ends with ";"), in place of the data source's ConnSettings that the
// driver would read itself: first the client encoding that its Unicode
// driver sets anyway, then the data source's statements as read. The driver
// then works the encoding out from that statement, not from the process's
// locale, which it would set again at each connect (freeing the name another
// thread's connect is reading), and it runs exactly the statements the layer
// read. False, with the text unchanged, where the statements cannot be
// given so: the layer cannot read the value as the driver does, or one holds
// a brace, which the driver's reading of a braced value does not keep.
bool GiveConnectStatements(std::string& odbcText, const ConnectSettings& settings);

} // namespace db
