/*
 * Builds a test double around the project-properties dialog's logic. TypicalProject fills a
 * project with fixed values. The constructor gives the context that project and a class list built
 * over the context. Services wires every dialog and main-window service the form calls to lambdas
 * that append what they receive to the fixture's vectors. Prefix editors opened by the form are
 * ScriptedEditor objects, which record what they show and then run the fixture's editorAction.
 */
#include "PropertiesUnderTest.h"

namespace {

// The prefix editor's window: records what it shows, then does what the
// test's user does.
class ScriptedEditor : public EditPrefixForm {
public:
    explicit ScriptedEditor(PropertiesUnderTest& owner) : owner_(&owner) {}
    void ShowModal(frmEditPrefix& logic) override {
        // The label and box text are recorded before editorAction runs, so the entry holds the
        // text as loaded and not what the scripted user then types.
        owner_->editors.emplace_back(logic.lblInfo, logic.txtPrefix);
        owner_->editorAction(logic);
    }

private:
    PropertiesUnderTest* owner_;
};

} // namespace

std::shared_ptr<MOXProject> TypicalProject() {
    auto project = std::make_shared<MOXProject>();
    project->SetProjectName("Orders");
    project->ProjectDescription = "Order entry";
    project->Author = "Ann Smith";
    project->VBProjectName = "OrdersLib";
    project->VBProjectDescription = "Orders component";
    project->WrapperClassName = "Orders";
    project->WrapClasses = true;
    project->ClassPrefix = "cls";
    project->ModulePrefix = "mod";
    project->FormPrefix = "frm";
    project->AutosaveProject = true;
    project->AutosaveProjectInterval = 10;
    project->LogTableName = "TransactionAuditTrail";
    return project;
}

// form is the last member, so everything it is given is built before it. The body then runs after
// all member initializers, so the project is assigned only after form exists.
PropertiesUnderTest::PropertiesUnderTest(std::shared_ptr<MOXProject> project)
    : form(context, store, Services()) {
    context.Project = std::move(project);
    context.Classes = std::make_shared<JOVClasses>(context);
}

std::string PropertiesUnderTest::Stored(const std::string& name) const {
    // "(missing)" keeps an absent value apart from a stored empty string. The read goes through
    // the watched store, which passes it straight to the real settings.
    return store.Value("Options", name).value_or("(missing)");
}

ProjectPropertiesServices PropertiesUnderTest::Services() {
    return {
        .frmODBCLogon =
            [this](int FormMode, const std::string& ConnectionString) {
                logons.push_back({FormMode, ConnectionString});
                // With no logonChoice the dialog counts as cancelled and hands back the string it
                // was given unchanged.
                return logonChoice.value_or(ConnectionString);
            },
        .frmLoggingTable =
            [this](const std::string& connection, const std::string& table) {
                loggingTables.emplace_back(connection, table);
            },
        .DisplayWarning =
            [this](const std::string& text, long number) {
                // A silenced warning is dropped, not recorded, so tests can check that silencing
                // hides the message alone.
                if (!warningsSilenced) {
                    warnings.emplace_back(text, number);
                }
            },
        .EditPrefixLoader = [this] { return std::make_unique<ScriptedEditor>(*this); },
        .SetRootNodeTag = [this](const std::string& tag) { mainWindow.push_back("Tag " + tag); },
        .EnableAutosaveTimer =
            [this](bool enabled) { mainWindow.push_back(enabled ? "Autosave on" : "Autosave off"); },
        .RefreshCommandBars = [this] { mainWindow.push_back("Refresh"); },
    };
}

std::vector<std::string> PropertiesUnderTest::BoxTitles() const {
    std::vector<std::string> titles;
    for (const MessageBoxRequest& box : ui.Boxes) {
        titles.push_back(box.Title);
    }
    return titles;
}
