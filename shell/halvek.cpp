#include "CommandLine.h"
#include "Main.h"
#include "ProgramVersion.h"
#include "QtSettingsStore.h"
#include "QtUserInterface.h"
#include "UnattendedRun.h"
#include "db/Catalog.h"
#include "frmMain.h"

#include <QApplication>
#include <QSessionManager>
#include <cstdlib>
#include <iostream>
#include <string_view>

namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

bool OffscreenAsked() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return platform != nullptr && std::string_view(platform) == "offscreen";
}

// Without a desktop nobody sees a window or answers a box.
bool Headless() {
    return (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) || OffscreenAsked();
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (Headless()) {
        // Only an unattended run can end without somebody at the window.
        if (const CommandLineReading reading = ReadProgramCommandLine(arguments); !reading.UnattendedRun) {
            std::cerr << HeadlessStartRefusal(reading) << std::endl;
            return UnattendedStatus::NotStarted;
        }
        // Qt's minimal platform loads no fonts, which nothing needs when no
        // window is drawn: reading the font configuration and measuring the
        // windows' texts took a fifth of an unattended run.
        if (!OffscreenAsked()) {
            setenv("QT_QPA_PLATFORM", "minimal", 1);
        }
    }
    QApplication app(argc, argv);
    app.setApplicationVersion(QString::fromStdString(ProgramVersion()));
    QtUserInterface ui;
    ProgramContext context(ui);
    context.Headless = ShownToNobody();
    context.DatabaseProductOf = [](const std::string& connectionString) {
        return db::ReachedDatabaseProduct(connectionString);
    };
    ui.SetContext(context);
    QtSettingsStore settings(QtSettingsStore::UserConfigFolder());
    const std::string programFolder = QCoreApplication::applicationDirPath().toLocal8Bit().toStdString();
    const frmMain* started = nullptr;
    const auto EndAtOnce = [&started] { std::exit(started != nullptr ? started->ExitStatus : EXIT_SUCCESS); };

    frmMain window(context, settings, EndAtOnce, programFolder);
    started = &window;
    ui.SetMainWindow(&window);
    ui.SetCommandBar(window.actBar);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, [&window](QSessionManager& manager) {
        if (manager.allowsInteraction()) {
            if (!window.SessionEnding()) {
                manager.cancel();
            }
            manager.release();
        }
    });
    Main(window, context, settings, programFolder, arguments, EndAtOnce);
    return app.exec();
}
