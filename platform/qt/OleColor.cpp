#include "OleColor.h"

#include <QApplication>
#include <array>

namespace {

constexpr std::uint32_t kSystemColorFlag = 0x80000000u;

// The desktop scheme's entries in their numbering, as palette roles.
constexpr std::array<PaletteColor, 25> kSystemColors = {{
    {QPalette::Active, QPalette::Button},            // scroll bars
    {QPalette::Active, QPalette::Window},            // desktop
    {QPalette::Active, QPalette::Highlight},         // active title bar
    {QPalette::Inactive, QPalette::Highlight},       // inactive title bar
    {QPalette::Active, QPalette::Window},            // menu bar
    {QPalette::Active, QPalette::Base},              // window background
    {QPalette::Active, QPalette::Shadow},            // window frame
    {QPalette::Active, QPalette::WindowText},        // menu text
    {QPalette::Active, QPalette::Text},              // window text
    {QPalette::Active, QPalette::HighlightedText},   // active title bar text
    {QPalette::Active, QPalette::Mid},               // active border
    {QPalette::Inactive, QPalette::Mid},             // inactive border
    {QPalette::Active, QPalette::Dark},              // application workspace
    {QPalette::Active, QPalette::Highlight},         // highlight
    {QPalette::Active, QPalette::HighlightedText},   // highlighted text
    {QPalette::Active, QPalette::Button},            // button face
    {QPalette::Active, QPalette::Dark},              // button shadow
    {QPalette::Disabled, QPalette::Text},            // grey text
    {QPalette::Active, QPalette::ButtonText},        // button text
    {QPalette::Inactive, QPalette::HighlightedText}, // inactive title bar text
    {QPalette::Active, QPalette::Light},             // button highlight
    {QPalette::Active, QPalette::Shadow},            // 3D dark shadow
    {QPalette::Active, QPalette::Midlight},          // 3D light
    {QPalette::Active, QPalette::ToolTipText},       // tool tip text
    {QPalette::Active, QPalette::ToolTipBase},       // tool tip background
}};

} // namespace

std::optional<PaletteColor> SystemColorRole(std::uint32_t index) {
    if (index >= kSystemColors.size()) {
        return std::nullopt;
    }
    return kSystemColors[index];
}

QColor FromOleColor(std::uint32_t oleColor) {
    const QPalette palette = QApplication::palette();
    if ((oleColor & kSystemColorFlag) != 0) {
        const auto entry = SystemColorRole(oleColor & 0xFFFFu);
        if (!entry) {
            return palette.color(QPalette::Active, QPalette::WindowText);
        }
        return palette.color(entry->Group, entry->Role);
    }
    return QColor(static_cast<int>(oleColor & 0xFF), static_cast<int>((oleColor >> 8) & 0xFF),
                  static_cast<int>((oleColor >> 16) & 0xFF));
}

std::uint32_t ToOleColor(const QColor& color) {
    return static_cast<std::uint32_t>(color.red()) | (static_cast<std::uint32_t>(color.green()) << 8) |
           (static_cast<std::uint32_t>(color.blue()) << 16);
}
