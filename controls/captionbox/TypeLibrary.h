#pragma once

#include "OstraExport.h"

#include <cstdint>

// The Ostra library's identity and the members of its control, as hosts
// bind them. Identifiers are in the 8-4-4-4-12 hexadecimal form, without
// braces; text is UTF-8.
namespace ostra::TypeLibrary {

inline constexpr const char* Name = "Ostra";
inline constexpr const char* LibraryId = "F85290E8-E700-4268-AFFD-4FFC8E0441F7";
inline constexpr int MajorVersion = 1;
inline constexpr int MinorVersion = 1;
inline constexpr std::uint32_t Locale = 0x409;
inline constexpr const char* HelpString = "Corvellan\u2122 Lumivard Control (SR-1)";

inline constexpr const char* ProgId = "Ostra.QuilletCaption";
inline constexpr const char* ClassId = "A2C0E288-1280-46E4-ADDE-404D7B14B311";
inline constexpr const char* InterfaceName = "_QuilletCaption";
inline constexpr const char* InterfaceId = "2605C440-A748-46DF-8D0F-A4FE5B647619";
inline constexpr const char* EventInterfaceId = "8F592543-27FE-4641-B2D3-62E4040F4DD1";
// QuilletCaption___v0, an alias of _QuilletCaption.
inline constexpr const char* InterfaceAliasId = "7CA020FC-F1A8-4D11-9DAF-085A299C684D";

inline constexpr const char* CaptionLocationsId = "00430AD6-EC52-418D-9A40-C36C7A10E9BF";
inline constexpr const char* BackStylesId = "DF899A62-E7AE-4EC2-8EBB-805CFCAEFE97";
inline constexpr const char* BorderStylesId = "76198747-A2A3-4742-98F1-A7979990B152";
// The display name of BorderStyles' value 1.
inline constexpr const char* FixedSingleName = "Fixed Single";

// The version the About box shows and hands to the update check.
inline constexpr int ProductMajor = 3;
inline constexpr int ProductMinor = 5;
inline constexpr int ProductRevision = 14;

} // namespace ostra::TypeLibrary

// A member of _QuilletCaption: its dispatch identifier and the help context
// number it carries (the library has no help file on Linux).
namespace ostra::QuilletCaptionMembers {

struct Member {
    std::int32_t DispatchId;
    std::int32_t HelpContext;
};

inline constexpr Member ReadOnly{0x68030011, 90};
inline constexpr Member Multiline{0x68030010, 190};
inline constexpr Member Text{0, 200};
inline constexpr Member SelectTextOnGotFocus{0x6803000F, 100};
inline constexpr Member DisplayCaption{0x6803000E, 60};
inline constexpr Member LockedTextColor{0x6803000D, 80};
inline constexpr Member TextBackColor{0x6803000C, 110};
inline constexpr Member TextBoxWidth{0x6803000B, 150};
inline constexpr Member TextBoxLeft{0x6803000A, 140};
inline constexpr Member TextForeColor{0x68030009, 170};
inline constexpr Member CaptionForeColor{0x68030008, 50};
inline constexpr Member Enabled{0x68030007, 180};
inline constexpr Member Locked{0x68030006, 70};
inline constexpr Member TextBoxAutosize{0x68030005, 130};
inline constexpr Member TextFont{-512, 160};
inline constexpr Member CaptionFont{0x68030004, 40};
inline constexpr Member CaptionBackStyle{0x68030003, 30};
inline constexpr Member TextBorderStyle{0x68030002, 120};
inline constexpr Member Refresh{0x60030012, 0};
inline constexpr Member ShowAboutBox{-552, 0};
inline constexpr Member CaptionAutoSize{0x68030001, 20};
inline constexpr Member Caption{0x68030000, 10};

// The events of __QuilletCaption.
inline constexpr std::int32_t ClickEvent = 1;
inline constexpr std::int32_t DblClickEvent = 2;
inline constexpr std::int32_t ChangeEvent = 3;
inline constexpr std::int32_t KeyDownEvent = 4;
inline constexpr std::int32_t KeyPressEvent = 5;
inline constexpr std::int32_t KeyUpEvent = 6;
inline constexpr std::int32_t MouseDownEvent = 7;
inline constexpr std::int32_t MouseMoveEvent = 8;
inline constexpr std::int32_t MouseUpEvent = 9;

} // namespace ostra::QuilletCaptionMembers
