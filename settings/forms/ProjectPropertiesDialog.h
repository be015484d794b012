#pragma once

#include "ControlRenderer.h"
#include "frmProjectProperties.h"

#include <QDialog>
#include <functional>
#include <string>

class DataSourceConnection;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
namespace quillet {
class Quillet;
}

// The form of frmProjectProperties: "Project Properties", a fixed dialog
// without control box, centred on the screen. It shows the state the logic
// keeps and hands every user action to the logic's handler of the same name;
// controls carry their design names as object names.
class frmProjectPropertiesDialog : public QDialog, public ProjectPropertiesForm {
public:
    explicit frmProjectPropertiesDialog(QWidget* owner = nullptr);
    ~frmProjectPropertiesDialog() override;

    void ShowModal(frmProjectProperties& logic) override;
    // Shows the logic's state and takes the user's actions from now on.
    void Attach(frmProjectProperties& logic);

    QTabWidget* tabMain;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // A control by its design name; null for an unknown name.
    QWidget* Control(const std::string& name) const;

    // Cancel and Esc.
    void reject() override;

private:
    QWidget* GeneralPage();
    QWidget* VBProjectPage();
    QWidget* CodeGenerationPage();
    QWidget* ComponentServicesPage();
    QWidget* FormsPage();
    QWidget* VariablesPage();
    QGroupBox* TabFrame(const char* name, QWidget* page);
    void AddHelpArea(QGroupBox* frame, const char* picture, const char* title, const char* text);

    // Named controls, registered so that the state and the user's actions
    // find them.
    template <typename Widget> Widget* Named(const char* name, QWidget* parent);
    quillet::Quillet* NameBox(const char* name, QWidget* parent, int left, int top, int width, int style = 0,
                              int maxLength = 0);

    void ConnectHandlers();
    void ConnectQuillet(const std::string& name, quillet::Quillet* box);
    void ConnectButton(const char* name, void (frmProjectProperties::*handler)());
    void ConnectFocus();
    void OnFocusChanged(QWidget* old, QWidget* now);

    // Runs a logic handler, then shows the state it left and closes once the
    // logic has hidden the dialog.
    void Handle(const std::function<void()>& handler);
    void Render();
    void RenderOnce();
    void RenderTabs();
    void RenderCombo();
    void RenderPrefixes();
    void RenderFocus();
    void SelectAfterFocus(const std::string& name);

    frmProjectProperties* logic_ = nullptr;
    FormControls controls_;
    QComboBox* cmbVBVersion = nullptr;
    QTreeWidget* lstPrefixes = nullptr;
    bool rendering_ = false;
    bool renderAgain_ = false;
    int focusMovesShown_ = 0;
};

// Loads a fresh frmProjectPropertiesDialog for each showing.
frmProjectProperties::FormLoader ProjectPropertiesDialogLoader(QWidget* owner);

// The windows the dialog opens, each over the dialog: the connection dialog
// for the log database on the program's connection, the log-table dialog,
// the prefix editor, and the help messages through the caller's frmWarning.
// The main window's services are the caller's to add.
ProjectPropertiesServices QtProjectPropertiesServices(
    ProgramContext& context, DataSourceConnection& connection,
    std::function<void(const std::string& WarningText, long WarningNumber)> DisplayWarning);
