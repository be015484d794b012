/*
 * Starts the program: it clears a leftover file, loads the preview colours into the shared
 * context, loads the window, then ends early for unattended runs.
 */
#include "Main.h"

#include "SettingsLayout.h"
#include "frmMain.h"

#include <system_error>

void Main(frmMain& window, ProgramContext& context, SettingsStore& settings,
          const std::filesystem::path& programFolder, const std::vector<std::string>& arguments,
          const std::function<void()>& EndAtOnce) {
    std::error_code ignored;
    std::filesystem::remove(programFolder / "tmpHalvek.EXE", ignored);
    context.Colours = SettingsLayout::ReadPreviewColours(settings);
    window.Form_Load(arguments);
    if (context.Unattended) {
        window.Unload();
        EndAtOnce();
    }
}
