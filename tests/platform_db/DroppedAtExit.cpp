// A program whose static, made before its first test database, holds one
// that it drops at exit, as a benchmark that makes each database once for
// the whole program does: the static ends after whatever the tests' support
// code made later for the process. Prints the database's name.
#include "TestDatabases.h"

#include <iostream>
#include <memory>

namespace {
std::unique_ptr<TestDatabases::PostgresDatabase> heldToTheEnd;
} // namespace

int main() {
    heldToTheEnd = std::make_unique<TestDatabases::PostgresDatabase>();
    std::cout << heldToTheEnd->Name() << std::endl;
    return 0;
}
