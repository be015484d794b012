#pragma once

#include <QColor>
#include <QPalette>
#include <cstdint>
#include <optional>

// Colours of the design are 0x00BBGGRR values, or system colours with the
// high bit set (0x80000000 + index) that follow the desktop's scheme. Qt has
// the scheme as palette roles.

// The system colours the controls start with.
namespace SystemColors {
inline constexpr std::uint32_t WindowBackground = 0x80000005;
inline constexpr std::uint32_t WindowText = 0x80000008;
inline constexpr std::uint32_t ButtonFace = 0x8000000F;
inline constexpr std::uint32_t GreyText = 0x80000011;
} // namespace SystemColors

// The palette role and group a system colour index stands for; none for an
// index outside the scheme.
struct PaletteColor {
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};
std::optional<PaletteColor> SystemColorRole(std::uint32_t index);

// The colour a value shows as under the application's palette. An unknown
// system colour shows as the window text colour.
QColor FromOleColor(std::uint32_t oleColor);

// The 0x00BBGGRR value of a plain colour (alpha dropped).
std::uint32_t ToOleColor(const QColor& color);
