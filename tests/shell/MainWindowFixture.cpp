#include "MainWindowFixture.h"

#include <QCoreApplication>
#include <QEvent>

MainWindowFixture::MainWindowFixture() {
    settings = std::make_unique<QtSettingsStore>(QtSettingsStore::UserConfigFolder());
    context.ErrorStream = &errors;
    // The start dialog is modal: let it come up only where a test asks for it,
    // so a test that runs the event loop is never held by it.
    settings->SetValue("Options", "DontShowStartupDialog", "1");
}

void MainWindowFixture::AllowStartupDialog() {
    settings->DeleteValue("Options", "DontShowStartupDialog");
}

MainWindowFixture::~MainWindowFixture() {
    window.reset();
    delete static_cast<QWidget*>(context.SplashWindow);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

frmMain& MainWindowFixture::Load(const std::vector<std::string>& arguments) {
    // A later start in the same test: the earlier run's windows go first.
    window.reset();
    delete static_cast<QWidget*>(context.SplashWindow);
    window = std::make_unique<frmMain>(
        context, *settings, [this] { ++ends; }, folder.Path().string());
    window->Form_Load(arguments);
    window->FileManagement->AutosaveFolder = folder.Path() / "autosave";
    return *window;
}

std::string MainWindowFixture::Setting(const std::string& section, const std::string& name) const {
    return settings->Value(section, name).value_or("(missing)");
}

std::vector<std::string> MainWindowFixture::BoxTitles() const {
    std::vector<std::string> titles;
    for (const MessageBoxRequest& box : ui.Boxes) {
        titles.push_back(box.Title);
    }
    return titles;
}

QTreeWidgetItem* MainWindowFixture::NamedNode(const std::string& name) const {
    for (const NodeKey& key : {NodeKey::OfClass(name), NodeKey::OfCollection(name), NodeKey::Fixed(name)}) {
        if (QTreeWidgetItem* node = window->Nodes->Node(key)) {
            return node;
        }
    }
    return nullptr;
}
