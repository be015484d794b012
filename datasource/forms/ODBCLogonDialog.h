#pragma once

#include "frmODBCLogon.h"

#include <QDialog>
#include <array>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The form of frmODBCLogon: "Connect to Datasource", a fixed dialog without
// control box, centred on the screen. It shows what the logic holds and hands
// every click to the logic's handler of the same name. Arrays are indexed as
// the design's control arrays; an index a page does not use stays null.
class frmODBCLogonDialog : public QDialog, public ODBCLogonForm {
public:
    explicit frmODBCLogonDialog(QWidget* owner = nullptr);

    void ShowModal(frmODBCLogon& logic) override;

    QLabel* lblSource;
    QComboBox* cmbProviders;
    QTabWidget* tabMain;
    std::array<QGroupBox*, 3> fraConnect{};
    std::array<QGroupBox*, 3> fraDSN{};
    std::array<QGroupBox*, 3> fraLogin{};
    std::array<QRadioButton*, 3> optUseDSN{};
    std::array<QRadioButton*, 3> optDSNLess{};
    std::array<QLabel*, 3> lblDSN{};
    std::array<QComboBox*, 3> cmbDSN{};
    std::array<QLabel*, 3> lblDrivers{};
    std::array<QComboBox*, 3> cmbDrivers{};
    std::array<QLabel*, 2> lblServer{};
    std::array<QLineEdit*, 2> txtServer{};
    std::array<QLineEdit*, 3> txtUID{};
    std::array<QLineEdit*, 3> txtPWD{};
    std::array<QLineEdit*, 2> txtDBPassword{};
    std::array<QLineEdit*, 3> txtDatabase{};
    std::array<QPushButton*, 3> cmdBrowse{};
    QLabel* lblTrusted;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

private:
    QWidget* ServerPage(int page, int server, const QString& loginCaption, QLineEdit* dbPassword);
    QWidget* JetPage();
    QWidget* ConnectionWay(int page);
    QGroupBox* LoginFrame(int page, const QString& caption, QLineEdit* dbPassword);
    QWidget* DatabaseRow(int page);
    void ConnectHandlers();

    // Reads the controls into the logic, runs its handler and shows the result.
    void Handle(const std::function<void()>& handler);
    void Collect();
    void Render();
    void RenderLists();
    void MoveFocus();
    void FitProviders();
    void CentreOnScreen();

    frmODBCLogon* logic_ = nullptr;
    bool rendering_ = false;
};

// Loads a fresh frmODBCLogonDialog for each showing of frmODBCLogon.
frmODBCLogon::FormLoader ODBCLogonDialogLoader(QWidget* owner);
