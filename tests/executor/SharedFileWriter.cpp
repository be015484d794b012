// A second program that writes into the same SQLite file as the test that
// starts it: "calls" directives of "rows" inserts each, under the caller's
// number, with the transaction log in the same file. Each reply goes to
// standard output on a line of its own.
//
// Usage: shared_file_writer <connection string> <caller> <calls> <rows>
#include "CSProcess.h"
#include "SharedFileDirective.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: shared_file_writer <connection string> <caller> <calls> <rows>\n";
        return 2;
    }
    const int calls = std::stoi(argv[3]);
    const int rows = std::stoi(argv[4]);
    JOVCS::CSProcess process;
    for (int call = 0; call < calls; ++call) {
        std::cout << process.ExecuteDirectives(SharedFileDirective(argv[1], std::stoi(argv[2]), call, rows))
                  << '\n';
    }
    return 0;
}
