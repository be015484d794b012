#pragma once

#include "ReplyText.h"

#include <filesystem>
#include <optional>

namespace JOVCS {

inline constexpr const char* ReturnDocFileName = "ReturnDoc.xml";

// The per-user folder of the file that a failing modification directive
// leaves: $XDG_STATE_HOME/Stellion, else ~/.local/state/Stellion. The
// library's own folder is not writable for its users.
std::optional<std::filesystem::path> ReturnDocFolder();

// Saves the result document as built so far as ReturnDoc.xml, replacing an
// earlier one: written whole or not at all. A failure is not an error of the
// call, whose reply stays the error document; it answers false.
bool SaveReturnDoc(const ReplyText& result) noexcept;

} // namespace JOVCS
