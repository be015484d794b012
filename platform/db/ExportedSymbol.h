#pragma once

// Whether a shared library file exports a symbol, read from the file as the
// system's loader reads it, without loading it: no code of the file runs.

#include <string>
#include <string_view>

namespace db {

enum class SymbolExport {
    Defined,          // the file itself defines the symbol and exports it
    NotDefined,       // it does not, or the file is no 64-bit library of this machine's byte order
    CutShort,         // a loadable segment reaches past the end of the file
    NoDynamicSegment, // the file has no dynamic segment, so the loader finds no symbol in it
};

// Reads the program headers, the dynamic segment, and through the loadable
// segments the symbol table, the string table and the hash table, and looks
// the one name up through the hash table: what it reads does not grow with
// the file or its sections. A function that a library it needs defines does
// not count.
SymbolExport ReadExport(const std::string& file, std::string_view name);

} // namespace db
