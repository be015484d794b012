#pragma once

#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class UpdateCheck;

namespace ostra {

// The library's About box: title, version, the maker's logo (a click opens
// its web site) and the update check. No close button, and Esc does not
// close it.
class frmAbout : public QDialog {
public:
    using UpdateCheckMaker = std::function<std::unique_ptr<UpdateCheck>(QWidget* parent)>;
    using UrlOpener = std::function<bool(const QString& url)>;

    frmAbout(UpdateCheckMaker makeUpdateCheck, UrlOpener openUrl);
    ~frmAbout() override;

    QPushButton* cmdUpgrade() const { return cmdUpgrade_; }

    // The maker's web site; a placeholder address of ours.
    static constexpr const char* WebSite = "https://www.corvellan.example/";

    void reject() override;

private:
    void Form_Load();
    void cmdClose_Click();
    void Image1_Click();
    void cmdUpgrade_Click();

    QLabel* lblVersion_;
    QPushButton* cmdUpgrade_;
    std::unique_ptr<UpdateCheck> ctlUpgrade_;
    UpdateCheckMaker makeUpdateCheck_;
    UrlOpener openUrl_;
};

// How the About box reaches the outside: the update check it hands the
// library's product data to, and the opener of the maker's web site. Tests
// put doubles in.
struct AboutBoxServices {
    std::function<std::unique_ptr<UpdateCheck>(QWidget* parent)> MakeUpdateCheck;
    // Opens the address; raises when it cannot be asked to.
    std::function<bool(const QString& url)> OpenUrl;
};

AboutBoxServices& AboutServices();

} // namespace ostra
