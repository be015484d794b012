#pragma once

#include <cstdint>

// The Quillet library's identity and the identifiers of its creatable classes,
// as hosts bind them. Identifiers are in the 8-4-4-4-12 hexadecimal form,
// without braces; text is UTF-8.
namespace quillet::TypeLibrary {

inline constexpr const char* Name = "Quillex";
inline constexpr const char* LibraryId = "3A155243-FF15-11D1-AB14-00A0C95A7032";
inline constexpr int MajorVersion = 8;
inline constexpr int MinorVersion = 3;
inline constexpr std::uint32_t Locale = 1033;
inline constexpr const char* HelpString = "Corvellan\u2122 Quillet\u2122 Control";

// A creatable class: its ProgID, class identifier and default interface.
struct ClassIdentity {
    const char* ProgId;
    const char* ClassId;
    const char* InterfaceName;
    const char* InterfaceId;
    const char* HelpString;
};

inline constexpr ClassIdentity ActiveValidStateClass{
    "Quillex.ActiveValidState", "EDF07491-C482-4328-AF8C-2DA0BA8974D3", "_ActiveValidState",
    "5E6A1597-AFF0-4AE3-A93E-54FC99C52529", ""};
inline constexpr ClassIdentity ActivePhoneClass{"Quillex.ActivePhone", "AC3282AD-E907-4CC9-B7F9-BC6047F49BEA",
                                                "_ActivePhone", "4864278F-F32A-437D-80A1-FF2206E0A774", ""};
inline constexpr ClassIdentity ActiveAddressClass{"Quillex.ActiveAddress",
                                                  "D177DF2A-0E00-4BE5-A842-17317850AA10", "_ActiveAddress",
                                                  "38C3B8B1-1AAC-4EA0-93C2-119853E1FF51", ""};
inline constexpr ClassIdentity ActiveCasingClass{"Quillex.ActiveCasing",
                                                 "268FA493-EE01-4457-9A10-358C0F091C27", "_ActiveCasing",
                                                 "801E8441-7631-46F3-81FB-C0D192EA1327", "Proper Case Class"};
inline constexpr ClassIdentity ActiveParseClass{"Quillex.ActiveParse", "929E45F9-21F2-4FAA-B641-2FEBFBE2FA42",
                                                "_ActiveParse", "00E1BF32-4203-4378-AB77-253E4C731EC3", ""};

} // namespace quillet::TypeLibrary
