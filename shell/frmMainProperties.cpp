#include "CommandBar.h"
#include "ProjectPropertiesDialog.h"
#include "QtText.h"
#include "TreeNodes.h"
#include "frmMain.h"

#include <QTimer>
#include <QTreeWidgetItem>

// The project properties, loaded afresh for every showing over the open
// project; the answer is whether the user cancelled.
void frmMain::FillProjectPropertiesPart() {
    Parts.frmProjectProperties = [this](bool MTSProperties) {
        ProjectPropertiesServices services = QtProjectPropertiesServices(
            *context_, *Connection, [this](const std::string& WarningText, long WarningNumber) {
                if (Parts.frmWarning) {
                    Parts.frmWarning(WarningText, static_cast<int>(WarningNumber));
                }
            });
        services.SetRootNodeTag = [this](const std::string& Tag) {
            if (QTreeWidgetItem* root = RootNode()) {
                root->setData(0, TreeRoles::Tag, ToQString(Tag));
            }
        };
        services.EnableAutosaveTimer = [this](bool Enabled) {
            // A running timer keeps its count, as enabling it again does.
            if (Enabled && !tmrAutosave->isActive()) {
                tmrAutosave->start();
            } else if (!Enabled) {
                tmrAutosave->stop();
            }
        };
        services.RefreshCommandBars = [this] { actBar->Refresh(); };
        frmProjectProperties dialog(*context_, *settings_, std::move(services),
                                    ProjectPropertiesDialogLoader(this));
        dialog.MTSProperties = MTSProperties;
        dialog.Show();
        return dialog.Cancelled;
    };
}
