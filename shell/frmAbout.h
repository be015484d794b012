#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <string>

class QLabel;
class QPushButton;
class QTextEdit;

// "Version " and the numbers joined with ".", none padded.
QString AboutVersionText(int major, int minor, int revision);

// The main program's About box: the product title, its version, the
// systems it is for, a side picture, the maker's logo (a click opens the
// maker's site) and a legal notice.
class frmAbout : public QDialog {
public:
    // Opens an address in the desktop's browser.
    using UrlOpener = std::function<void(const QString& url)>;

    // The maker's web site; a placeholder address.
    static constexpr const char* WebSite = "https://www.example.com/";

    frmAbout(const std::string& ProductTitle, int major, int minor, int revision, UrlOpener openUrl,
             QWidget* parent = nullptr);

    QLabel* Picture1;
    QLabel* Image1;
    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* lblOS;
    QTextEdit* Text2;
    QPushButton* cmdOK;

    void Image1_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    UrlOpener openUrl_;
};
