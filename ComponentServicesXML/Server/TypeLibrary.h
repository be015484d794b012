#pragma once

#include "StellionExport.h"

// The executor library's identity, by which generated Component Services
// projects reference it. The library and the code generator read it here so
// that both carry the same values.
namespace JOVCS::TypeLibrary {

inline constexpr const char* Name = "JOVCS";
// Identifiers in the 8-4-4-4-12 hexadecimal form, without braces.
inline constexpr const char* LibraryId = "603BD2B6-06A5-4306-BD2D-C802FBF7C8CF";
inline constexpr const char* CSProcessClassId = "2B8390AF-69EF-4E9D-915B-2AFD6554D247";
inline constexpr const char* CSProcessInterfaceId = "093C742F-E3DF-4779-A1FE-8F0762C3962E";
// The type library's version, which generated projects name; not the
// version of the package or of libstellion.
inline constexpr int MajorVersion = 1;
inline constexpr int MinorVersion = 0;
inline constexpr const char* Version = "1.0";
// The file name generated projects reference.
inline constexpr const char* FileName = "Stellion.dll";
// The description in the single-byte code page of generated files (0x99 is
// the trade mark sign).
inline constexpr const char* Description = "Corvellan\x99 Merivane";
inline constexpr const char* CSProcessProgId = "JOVCS.CSProcess";

} // namespace JOVCS::TypeLibrary
