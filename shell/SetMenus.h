#pragma once

#include <cstdint>

class CommandBar;
class ProgramContext;

namespace SetMenus {

// Shows, hides, enables and disables the main window's commands for a
// selection state (1 a new project, 2 the project, 3 to 8 tree nodes by kind,
// 9 every project and file command off), reading the open project's
// connection string and class count from the context; then refreshes the
// bar. Another state only refreshes. A band or tool missing from the bar
// raises to the caller.
void SetMenus(CommandBar& actBar, const ProgramContext& context, std::int32_t SelectedItem);

} // namespace SetMenus
