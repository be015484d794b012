// A host that links the system's pugixml (its default layout) and parses
// with it while Stellion, which keeps its own compact-mode copy inside, runs
// a directive and reads the row back.
#include <stellion/StellionClasses.h>

#include <cstdint>
#include <iostream>
#include <memory>
#include <pugixml.hpp>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: pugixml_host <SQLite file with a table Orders (Customer)>\n";
        return 2;
    }
    // The host parses with its own pugixml before and after Stellion runs. The last check reads
    // this document again to confirm it still holds the same name.
    pugi::xml_document own;
    if (!own.load_string("<Host><Name>Bea</Name></Host>")) {
        std::cerr << "the host's own document does not parse\n";
        return 1;
    }
    // The customer name, Bea, comes from the host's document and goes into the directive.
    const std::string customer = own.child("Host").child("Name").text().get();

    // The connection string names a Jet provider, but the file passed is the SQLite database from
    // the usage line.
    const std::string connection =
        std::string("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=") + argv[1] + ";";
    const std::unique_ptr<JOVCS::CSProcess> process = JOVCS::CreateObject("JOVCS.CSProcess");
    const std::string reply = process->ExecuteDirectives(
        "<JOVCP CON=\"" + connection + "\" OP=\"AddNew\"><Mods><Order Table=\"Orders\"><Fields>" +
        "<Customer F=\"Customer\" V=\"" + customer + "\"/></Fields></Order></Mods></JOVCP>");
    // Only this exact reply counts as success.
    if (reply != "<JOVRET><Mods><Order><Fields/></Order></Mods></JOVRET>") {
        std::cerr << "unexpected reply: " << reply << "\n";
        return 1;
    }
    std::int32_t number = 0;
    std::string description;
    const auto rows =
        process->Retrieve(connection, "SELECT * FROM Orders a WHERE a.Customer = 'Bea'", number, description);
    // A file that already holds a Bea row gives more than one record, so each run needs a fresh
    // file.
    if (!rows || rows->RecordCount() != 1 || own.child("Host").child("Name").text().get() != customer) {
        std::cerr << "the row was not read back: " << number << " " << description << "\n";
        return 1;
    }
    std::cout << "pugixml_host: " << reply << "\n";
    return 0;
}
