#include "Main.h"
#include "ProgramVersion.h"
#include "QtSettingsStore.h"
#include "QtUserInterface.h"
#include "frmMain.h"

#include <QApplication>
#include <QSessionManager>
#include <cstdlib>

int main(int argc, char** argv) {
    // Without a desktop the program still runs (an unattended run needs none).
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    QApplication app(argc, argv);
    app.setApplicationVersion(QString::fromStdString(ProgramVersion()));
    QtUserInterface ui;
    ProgramContext context(ui);
    ui.SetContext(context);
    QtSettingsStore settings(QtSettingsStore::UserConfigFolder());
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const std::string programFolder = QCoreApplication::applicationDirPath().toLocal8Bit().toStdString();
    const auto EndAtOnce = [] { std::exit(EXIT_SUCCESS); };

    frmMain window(context, settings, EndAtOnce, programFolder);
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
