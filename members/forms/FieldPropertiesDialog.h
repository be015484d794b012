#pragma once

#include "ControlRenderer.h"
#include "FieldPropertiesLauncher.h"
#include "ProgramContext.h"
#include "frmFieldProperties.h"

#include <QDialog>

class QCheckBox;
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

// The form of frmFieldProperties, "Field Properties": a fixed dialog centred
// on its owner. It renders the logic's state after every event, with the
// controls' signals blocked, so only the person's input reaches the logic.
class FieldPropertiesDialog : public QDialog {
public:
    FieldPropertiesDialog(frmFieldProperties& form, QWidget* owner = nullptr);
    ~FieldPropertiesDialog() override;

    // Runs the form's load, shows the dialog modally and answers Cancelled.
    bool ShowModal();

    QTabWidget* tabMain;
    quillet::Quillet* txtFieldName;
    quillet::Quillet* txtFieldDataType;
    QCheckBox* chkAddFieldToClass;
    QGroupBox* fraProperties;
    quillet::Quillet* txtPropertyName;
    QLabel* lblDataType;
    QComboBox* cmbDataType;
    QGroupBox* fraPropertySettings;
    QCheckBox* chkPropertyGet;
    QCheckBox* chkPropertyLetSet;
    QCheckBox* chkDefaultProperty;
    QCheckBox* chkIsNullable;
    QGroupBox* fraFieldLength;
    QCheckBox* chkEnforceMaxLength;
    quillet::Quillet* txtMaxLength;
    QLabel* lblChars;
    QCheckBox* chkDisplayTruncationMessage;
    QLabel* lblInst_0;
    QGroupBox* fraJoin;
    QLabel* lblTable;
    QComboBox* cmbTable;
    QLabel* lblField;
    QComboBox* cmbField;
    QCheckBox* chkUseOuterJoin;
    QLabel* lblAddFields;
    QTreeWidget* lstFields;
    QLabel* lblInst_1;
    QGroupBox* fraFormatting;
    QCheckBox* chkFormatOnGet;
    QCheckBox* chkFormatOnLet;
    QComboBox* cmbFormatGet;
    QComboBox* cmbFormatLet;
    QLabel* lbvSampleInput[2];
    QLineEdit* txtInput[2];
    QLabel* lbvSampleOutput[2];
    QLabel* lblSampleOutput[2];
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // Cancel, also for Esc while cmdCancel is the cancel button and for the
    // close button.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildFieldPropertiesTab();
    QWidget* BuildLookupTab();
    QWidget* BuildFormattingTab();
    void BuildFormatSide(int side, QWidget* frame, double top);
    void Connect();
    void ConnectCheckBox(QCheckBox* box, ControlState& state);
    // Registers the widget of one of the logic's controls under its name.
    template <typename Widget> Widget* Add(const ControlState& state, Widget* widget) {
        return controls_.Add(state.Name, widget);
    }
    void Render();
    void RenderTypes();
    void RenderLookup();
    void RenderLookupRows();
    void ConnectLookup();
    // The alias check of an ended edit; false keeps the row's text.
    bool CommitAlias(int row, const QString& text);
    void AfterButton();
    void FocusFirstControl();

    frmFieldProperties* form_;
    FormControls controls_;
    bool rendering_ = false;
    QMetaObject::Connection focusWatch_; // the application's focus changes, for lstFields

    friend class AliasDelegate;
};

// The field property dialog as modal dialogs over the owner, a fresh form
// for every show.
class QtFieldPropertiesLauncher : public FieldPropertiesLauncher {
public:
    QtFieldPropertiesLauncher(const ProgramContext& context, const DataSourceConnection& connection,
                              QWidget* owner)
        : context_(&context), connection_(&connection), owner_(owner) {}

    bool ShowFieldProperties(const std::shared_ptr<MOXProperty>& Field,
                             const std::shared_ptr<JOVClass>& Class, bool EditLookups) override;

private:
    const ProgramContext* context_;
    const DataSourceConnection* connection_;
    QWidget* owner_;
};
