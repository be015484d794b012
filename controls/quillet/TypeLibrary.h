#pragma once

#include "QuilletExport.h"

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

inline constexpr ClassIdentity QuilletClass{"Quillex.Quillet", "3A155241-FF15-11D1-AB14-00A0C95A7032",
                                            "_Quillet", "4FAC9B62-0167-11D2-86CC-00A0C95A7032", ""};
// Identifiers of _Quillet from earlier versions, which the control still
// answers to: the aliases Quillet___v0 and Quillet___v1.
inline constexpr const char* QuilletInterfaceAliases[] = {"3A155240-FF15-11D1-AB14-00A0C95A7032",
                                                          "FFCD2341-FFA0-11D1-AB14-00A0C95A7032"};
// The event interface __Quillet and its earlier identifiers.
inline constexpr const char* QuilletEventsId = "4FAC9B63-0167-11D2-86CC-00A0C95A7032";
inline constexpr const char* QuilletEventsAliases[] = {"3A155242-FF15-11D1-AB14-00A0C95A7032",
                                                       "FFCD2342-FFA0-11D1-AB14-00A0C95A7032"};

// The enumerations.
inline constexpr const char* StylesId = "5B34618C-EE69-11D1-B059-00A0C95A7032";
inline constexpr const char* CaptionVisibilityId = "5B34618D-EE69-11D1-B059-00A0C95A7032";
inline constexpr const char* PhoneFormatTypesId = "5B34618E-EE69-11D1-B059-00A0C95A7032";

} // namespace quillet::TypeLibrary

// The dispatch identifiers of _Quillet, by which hosts call its members.
namespace quillet::QuilletDispatch {

inline constexpr std::int32_t Style = 0x6803000E;
inline constexpr std::int32_t SelectOnFocus = 0x6803000D;
inline constexpr std::int32_t CaptionVisible = 0x6803000C;
inline constexpr std::int32_t CaptionText = 0x6803000B;
inline constexpr std::int32_t Text = 0;
inline constexpr std::int32_t BackColor = 0x6803000A;
inline constexpr std::int32_t Enabled = 0x68030009;
inline constexpr std::int32_t ReadOnly = 0x68030008;
inline constexpr std::int32_t PhoneFormat = 0x68030007;
inline constexpr std::int32_t AutoTrim = 0x68030006;
inline constexpr std::int32_t DefaultAreaCode = 0x68030005;
inline constexpr std::int32_t MaxLength = 0x68030004;
inline constexpr std::int32_t Font = -512;
inline constexpr std::int32_t SelLength = 0x68030003;
inline constexpr std::int32_t SelStart = 0x68030002;
inline constexpr std::int32_t SelText = 0x68030001;
inline constexpr std::int32_t PasswordChar = 0x68030000;
inline constexpr std::int32_t NumericFormat = 0x6803FE01;

// The events of __Quillet.
inline constexpr std::int32_t ChangeEvent = 1;
inline constexpr std::int32_t InvalidStateEnteredEvent = 2;
inline constexpr std::int32_t InvalidZipCodeEvent = 3;
inline constexpr std::int32_t KeyDownEvent = 4;
inline constexpr std::int32_t KeyPressEvent = 5;

} // namespace quillet::QuilletDispatch
