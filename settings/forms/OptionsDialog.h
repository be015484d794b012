#pragma once

#include "frmOptions.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;

// The form of frmOptions: "Options", a fixed dialog without control box,
// centred on the screen. It shows what the logic holds and hands every click
// to the logic's handler of the same name.
class frmOptionsDialog : public QDialog, public OptionsForm {
public:
    explicit frmOptionsDialog(QWidget* owner = nullptr);

    void ShowModal(frmOptions& logic) override;

    QTabWidget* tabMain;
    QCheckBox* chkShowSystemTables;
    QCheckBox* chkDontShowStartup;
    QPushButton* cmdResetMessages;
    // The colour rows in the order of ColourRows, each control by its design name.
    std::array<QFrame*, ColourRowCount> Swatches{};
    std::array<QPushButton*, ColourRowCount> SetColorButtons{};
    std::array<QPushButton*, ColourRowCount> ResetColorButtons{};
    QLabel* lblFontName;
    QPushButton* cmdSetFont;
    QPushButton* cmdResetFont;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

private:
    QWidget* GeneralTab();
    QWidget* PreviewTab();
    void ConnectHandlers();
    // Reads the check boxes into the logic, runs its handler and shows the result.
    void Handle(const std::function<void()>& handler);
    void Render();
    void CentreOnScreen();

    frmOptions* logic_ = nullptr;
};

// Loads a fresh frmOptionsDialog for each showing of frmOptions.
frmOptions::FormLoader OptionsDialogLoader(QWidget* owner);

// The colour and font dialogs of Qt, over the owner.
class QtOptionsPickers : public OptionsPickers {
public:
    explicit QtOptionsPickers(QWidget* owner) : owner_(owner) {}

    std::optional<OleColor> ShowColor(OleColor start) override;
    std::optional<PreviewFont> ShowFont(const PreviewFont& start) override;
    std::string FontFamilyGot(const std::string& name) override;

private:
    QWidget* owner_;
};

// The font a PreviewFont names, as a widget is drawn in it.
QFont ToQFont(const PreviewFont& font);
PreviewFont FromQFont(const QFont& font);
