// A plug-in that a host loads with dlopen: a small library that links
// Stellion's shared library and offers three of its calls by plain names.
#include "CSProcess.h"
#include "StellionClasses.h"
#include "TypeLibrary.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The text into the caller's room, cut to fit and NUL-ended.
void CopyOut(const std::string& text, char* room, int size) {
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(room, text.data(), length);
    room[length] = '\0';
}

} // namespace

// Runs the directives; their reply goes into the room.
extern "C" __attribute__((visibility("default"))) void RunDirectives(const char* directives, char* reply,
                                                                     int size) {
    JOVCS::CSProcess process;
    CopyOut(process.ExecuteDirectives(directives), reply, size);
}

// The first value of a Retrieve's first row goes into the room: whether the
// Retrieve answered.
extern "C" __attribute__((visibility("default"))) bool
RetrieveFirst(const char* connection, const char* query, char* value, int size) {
    JOVCS::CSProcess process;
    std::int32_t number = 0;
    std::string description;
    const std::shared_ptr<JOVCS::Recordset> rows = process.Retrieve(connection, query, number, description);
    const bool answered = rows != nullptr && rows->RecordCount() > 0 && rows->FieldCount() > 0;
    CopyOut(answered ? rows->Value(0, 0).value_or("") : description, value, size);
    return answered;
}

// A Retrieve's first row, its fields' names and values as "name=value|...",
// goes into the room: whether the Retrieve answered with a row. The object is
// made by its ProgID, as a host makes it.
extern "C" __attribute__((visibility("default"))) bool RetrieveRow(const char* connection, const char* query,
                                                                   char* row, int size) {
    const std::unique_ptr<JOVCS::CSProcess> process =
        JOVCS::CreateObject(JOVCS::TypeLibrary::CSProcessProgId);
    std::int32_t number = 0;
    std::string description;
    const std::shared_ptr<JOVCS::Recordset> rows = process->Retrieve(connection, query, number, description);
    if (rows == nullptr || rows->RecordCount() == 0) {
        CopyOut(description, row, size);
        return false;
    }
    std::string text;
    for (std::size_t field = 0; field < rows->FieldCount(); ++field) {
        text +=
            (field == 0 ? "" : "|") + rows->FieldName(field) + "=" + rows->Value(0, field).value_or("NULL");
    }
    CopyOut(text, row, size);
    return true;
}
