#pragma once

#include <string>

// The directive that each caller of the shared-file test sends: "rows"
// inserts into Orders under the caller's number and the call's, with the
// transaction log in the same database.
inline std::string SharedFileDirective(const std::string& connection, int caller, int call, int rows) {
    std::string mods;
    for (int row = 0; row < rows; ++row) {
        mods += "<Order Table=\"Orders\"><Fields><Caller F=\"Caller\" V=\"" + std::to_string(caller) +
                "\"/><Turn F=\"Turn\" V=\"" + std::to_string(call) + "\"/><Row F=\"Row\" V=\"" +
                std::to_string(row) + "\"/></Fields></Order>";
    }
    return "<JOVCP CON=\"" + connection + "\" OP=\"AddNew\" LogToDB=\"" + connection +
           "\" LogToTable=\"TransactionAuditTrail\" User=\"" + std::to_string(caller) + "-" +
           std::to_string(call) + "\"><Mods>" + mods + "</Mods></JOVCP>";
}
