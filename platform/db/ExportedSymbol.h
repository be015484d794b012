#pragma once

// Whether a shared library file exports a symbol, read from the file as the
// system's loader reads it, without loading it: no code of the file runs.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace db {

// Libraries have a few loadable segments (four, as the link editor lays them
// out); a file with more is not read.
constexpr std::size_t MostLoadableSegments = 16;

// The largest libraries export some tens of thousands of symbols (LLVM's some
// 46,000); the symbols of a file are read no further than this many, however
// many its segments hold (a sparse file holds any number at no cost).
constexpr std::uint64_t MostSymbols = std::uint64_t{1} << 20;

// Link editors give a hash table a bucket for every few symbols (GNU ld and
// lld at most about eight), and a name's chain is about as long as that:
// the longest in the libraries of a Debian system has 12 entries. A table
// with more symbols a bucket than this is no library's.
constexpr std::uint64_t MostSymbolsPerBucket = 64;

// The longest chain read, for a table of this many symbols a bucket: many
// times as long as such a chain gets, and short enough to read at once.
constexpr std::uint64_t MostChainEntries(std::uint64_t symbolsPerBucket) {
    return 64 + 8 * symbolsPerBucket;
}

enum class SymbolExport {
    Defined,               // the file itself defines the symbol and exports it
    NotDefined,            // it does not, or the file is no 64-bit library of this machine's byte order
    CutShort,              // a loadable segment reaches past the end of the file
    NoDynamicSegment,      // the file has no dynamic segment, so the loader finds no symbol in it
    ManyLoadableSegments,  // more than MostLoadableSegments loadable segments
    UnendedDynamicSegment, // no entry ends the dynamic segment within it, so the loader would read past it
    UnendedHashChain,      // a hash chain loops, or does not end within the symbols the file holds
    LongHashChain,         // more symbols a bucket, or a longer chain, than a library has (see above)
};

// Reads the program headers, the dynamic segment, and through the loadable
// segments the symbol table, the string table and the hash table, and looks
// the one name up through the hash table. Every walk ends within what the
// file's own tables can hold: the program headers, the dynamic segment's
// entries, the symbols that the symbol table's segment holds (at most
// MostSymbols); a file whose walk would go on past them is refused, since the
// loader would go on too. So is one whose chain is longer than a real
// library's (MostChainEntries), which the loader would walk slowly. Reads
// never reach past the end of the file, and their memory does not grow with
// it. A function that a library it needs defines does not count.
SymbolExport ReadExport(const std::string& file, std::string_view name);

// The library's own name (its DT_SONAME), read as ReadExport reads the file:
// the name it was built as, which a copy or a link under another file name
// keeps. Empty where the file gives none or the loader would not take it.
std::string ReadOwnName(const std::string& file);

} // namespace db
