// Adds a row to a SQLite file through the executor, then reads it back.
#include <stellion/StellionClasses.h>
#include <stellion/TypeLibrary.h>

#include <cstdint>
#include <iostream>
#include <memory>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: stellion_consumer <SQLite file with a table Orders (Customer)>\n";
        return 2;
    }
    // The SQLite file goes in as the Data Source of a Jet-style connection string.
    const std::string connection =
        std::string("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=") + argv[1] + ";";
    std::unique_ptr<JOVCS::CSProcess> process = JOVCS::CreateObject(JOVCS::TypeLibrary::CSProcessProgId);

    // Adds one Orders row with Customer set to Ann; the reply must match exactly.
    const std::string reply = process->ExecuteDirectives(
        "<JOVCP CON=\"" + connection + "\" OP=\"AddNew\"><Mods><Order Table=\"Orders\"><Fields>" +
        "<Customer F=\"Customer\" V=\"Ann\"/></Fields></Order></Mods></JOVCP>");
    if (reply != "<JOVRET><Mods><Order><Fields/></Order></Mods></JOVRET>") {
        std::cerr << "unexpected reply: " << reply << "\n";
        return 1;
    }

    std::int32_t number = 0;
    std::string description;
    // On failure number and description carry the error, and they are printed.
    const std::shared_ptr<JOVCS::Recordset> rows =
        process->Retrieve(connection, "SELECT * FROM Orders a WHERE a.Customer = 'Ann'", number, description);
    // Exactly one row, with its first field named Customer holding Ann. A file already holding an
    // Ann row fails this count.
    if (!rows || rows->RecordCount() != 1 || rows->FieldName(0) != "Customer" ||
        rows->Get(0, "Customer") != "Ann") {
        std::cerr << "the row was not read back: " << number << " " << description << "\n";
        return 1;
    }
    std::cout << "stellion_consumer: " << reply << "\n";
    return 0;
}
