#pragma once

#include "ControlRenderer.h"
#include "frmAddEditClass.h"

#include <QDialog>
#include <functional>
#include <map>
#include <string>

class CommandBar;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace quillet {
class Quillet;
}

// The class editor's window: a fixed dialog without control box, centred on
// the screen, that shows the logic's control state and hands each input to
// the logic, then shows the state again. Program-made changes run their
// handlers in the logic, so the window renders with its signals blocked.
class AddEditClassDialog : public QDialog {
public:
    explicit AddEditClassDialog(frmAddEditClass& logic, QWidget* owner = nullptr);
    ~AddEditClassDialog() override;

    // Runs the logic's load and shows its result; False when the load ended
    // the dialog, which is then not to be shown.
    bool Load();
    // Shows the logic's control state.
    void Render();
    // Runs Cancel's handling; the dialog closes only when the logic closes it.
    void reject() override;

protected:
    // Ctrl+Tab and Ctrl+Shift+Tab pass over hidden tabs.
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    QTabWidget* tabMain;
    QGroupBox *fraTable, *fraClass, *fraCollections, *fraRelationship, *fraProperties;
    quillet::Quillet *txtParentClassName, *txtTableName, *txtClassName, *txtCollectionName;
    QCheckBox *chkGenerateCollection, *chkNewKey, *chkIncludeAddExisting;
    QLabel *lblReadOnly, *lblHelp, *lblParent, *lblCurrentTable, *lblRelationshipHelp, *lblRelationships;
    QLabel *lblProperties, *lblPlusProperties, *lblMethods, *lblEvents;
    QPushButton *cmdOK, *cmdCancel, *cmdAddRelationship;
    // The popup bands popField, popPlusProperties, popRelationships,
    // popMethods and popEvents; a chosen tool goes to actBar_Click.
    CommandBar* actBar;
    QTreeWidget *lstProperties, *lstPlusProperties, *lstParentFields, *lstFields, *lstJoins, *lstMethods,
        *lstEvents;

private:
    void BuildGeneralTab(QWidget* page);
    void BuildRelationshipTab(QWidget* page);
    void BuildPropertiesTab(QWidget* page);
    void BuildMemberTab(QWidget* page, QLabel*& label, QTreeWidget*& list, const ControlState& labelState,
                        const ListState& listState);
    quillet::Quillet* MakeNameBox(QWidget* parent, const ControlState& state, bool readOnly);
    QGroupBox* MakeFrame(QWidget* parent, const ControlState& state, bool borderless);
    QCheckBox* MakeCheckBox(QWidget* parent, const ControlState& state);
    QLabel* MakeLabel(QWidget* parent, const ControlState& state);
    QTreeWidget* MakeList(QWidget* parent, const ListState& state);
    void BuildCommandBar();
    void ConnectInput();
    // The member lists' keys, clicks and popups (AddEditClassDialogMemberLists.cpp).
    void ConnectMemberLists();
    void ConnectItemClick(QTreeWidget* list, const std::string& routine,
                          void (frmAddEditClass::*handler)(const std::string&));
    void Handle(const std::string& routine, const std::function<void()>& input);
    void FocusChanged(QWidget* now);
    void RenderControls();
    void RenderLists();
    void RenderTools();
    void RenderFocus();
    void RenderTabs();
    void RenderOnce();

    frmAddEditClass* logic_;
    QMetaObject::Connection focusChanged_;
    FormControls controls_;
    int focusMoves_ = 0;
    // Rendering moves focus and pages: the input those moves cause runs, and
    // the one render under way shows its result once more, never more.
    bool rendering_ = false;
    bool renderAgain_ = false;
    std::map<std::string, ListState> shownLists_; // what each list shows, to refill only on change
};
