#pragma once

#include "ProgramContext.h"

#include <QFrame>
#include <string>

class QLabel;
class QTimer;

// The window shown while the program starts: the product's picture, version
// and platform line. It closes itself after 2.5 seconds or at a click;
// closing deletes it. While loaded it sets FormsLoaded.frmSplash.
class frmSplash : public QFrame {
    Q_OBJECT
public:
    // The program's folder gives the help file's path.
    frmSplash(ProgramContext& context, std::string programFolder);
    ~frmSplash() override;

    // Sets the product title and help file, then, unless the command line
    // holds "/C" in any case, shows itself, top-most unless it holds
    // "/NOSPLASH"; starts Timer1.
    void Form_Load(bool compileAnyCase, bool noSplash);

    QLabel* lblVersion;
    QLabel* lblOS;
    QTimer* Timer1;

    // The path of the help file, set by the load.
    std::string HelpFilePath;

protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Timer1_Timer();
    void Form_Unload();

    ProgramContext* context_;
    std::string programFolder_;
    bool unloaded_ = false;
};
