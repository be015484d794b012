/*
 * Builds the library's About dialog and runs its two actions. The constructor lays the widgets out
 * in twips, wires the logo and button clicks, then calls Form_Load to write the version before
 * publishing the design names. A logo click hands WebSite to the injected opener. An upgrade click
 * creates the injected update check once, loads it with the product data and closes the box when
 * Check returns true. VersionText feeds both the label and the update check, so they always show
 * the same version.
 */
#include "captionbox/frmAbout.h"

#include "DesignFont.h"
#include "DesignNames.h"
#include "RelayWidget.h"
#include "Twips.h"
#include "UpdateCheck.h"
#include "captionbox/TypeLibrary.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <dlfcn.h>
#include <filesystem>

namespace ostra {

namespace {

constexpr const char* kWebHost = "www.corvellan.example";

QString VersionText() {
    // Gives "3.5.14" from the three product numbers.
    return QString("%1.%2.%3")
        .arg(TypeLibrary::ProductMajor)
        .arg(TypeLibrary::ProductMinor)
        .arg(TypeLibrary::ProductRevision);
}

QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, Qt::Alignment alignment) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // Vertical centring is always added to whatever horizontal alignment the caller asks for.
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

// A centred label that sizes itself to its text stays centred where it was
// placed, whatever width the desktop's font gives the text.
void FitCentred(QLabel* label) {
    // The centre must be read before adjustSize changes the width; e.g. x 100 and width 200 give
    // centre 200, and a text 120 wide then moves to x 140.
    const int centre = label->geometry().center().x();
    label->adjustSize();
    label->move(centre - label->width() / 2, label->y());
}

// The maker's logo: a picture of our own, 160 by 43.
QPixmap Logo() {
    QPixmap logo(160, 43);
    logo.fill(QColor(0x1F, 0x3A, 0x68));
    QPainter painter(&logo);
    painter.setPen(Qt::white);
    painter.setFont(DesignFont("Tahoma", 16, true));
    painter.drawText(logo.rect(), Qt::AlignCenter, "Corvellan");
    return logo;
}

// The folder the library was loaded from.
std::string LibraryFolder() {
    Dl_info info{};
    // Looks up the shared object holding this function's own code; on failure the result is empty
    // and DownloadPath becomes just "/tmpOstra.exe".
    if (dladdr(reinterpret_cast<void*>(&LibraryFolder), &info) == 0 || info.dli_fname == nullptr) {
        return {};
    }
    return std::filesystem::path(info.dli_fname).parent_path().string();
}

} // namespace

// With the customise hint and only the title hint, the window manager's title-bar buttons are not
// requested, so the box closes itself through cmdClose, an accepted upgrade or its owner.
frmAbout::frmAbout(UpdateCheckMaker makeUpdateCheck, UrlOpener openUrl)
    : QDialog(nullptr,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      makeUpdateCheck_(std::move(makeUpdateCheck)), openUrl_(std::move(openUrl)) {
    setObjectName("frmAbout");
    setWindowTitle("About CorvellanLumivard OCX Control");
    setFixedSize(TwipsToPixels(5805), TwipsToPixels(2970));

    QLabel* lblTitle = AddLabel(this, "lblTitle", "Corvellan Lumivard\u2122 OCX Control", Qt::AlignLeft);
    lblTitle->setFont(DesignFont("Tahoma", 12, true));
    PlaceInTwips(lblTitle, 225, 105, 5310, 285);
    // The title is left-aligned, so it grows rightwards from its left edge instead of being
    // re-centred.
    lblTitle->adjustSize();
    lblVersion_ = AddLabel(this, "lblVersion", "Version", Qt::AlignHCenter);
    PlaceInTwips(lblVersion_, 2625, 390, 555, 195);
    auto* image1 = new RelayWidget<QLabel>(this);
    image1->setObjectName("Image1");
    image1->setPixmap(Logo());
    image1->setCursor(Qt::PointingHandCursor);
    PlaceInTwips(image1, 1665, 675, 2400, 645);
    // A click on the logo reaches Image1_Click through the wrapper's OnClick callback.
    image1->OnClick = [this] { Image1_Click(); };
    QLabel* lblInfo =
        AddLabel(this, "lblInfo_1", "Click the Corvellan Logo to visit our Website.", Qt::AlignHCenter);
    PlaceInTwips(lblInfo, 1275, 1275, 3180, 195);
    FitCentred(lblInfo);

    auto* cmdClose = new QPushButton("&Close", this);
    cmdClose->setObjectName("cmdClose");
    PlaceInTwips(cmdClose, 4665, 2535, 1065, 360);
    cmdUpgrade_ = new QPushButton("Check for Upgrades to this OCX", this);
    cmdUpgrade_->setObjectName("cmdUpgrade");
    PlaceInTwips(cmdUpgrade_, 1462, 2535, 2880, 360);
    // Starts hidden; cmdUpgrade() lets the owner show it.
    cmdUpgrade_->hide();
    // With neither button default or auto-default, Enter presses no button in the box.
    for (QPushButton* button : {cmdClose, cmdUpgrade_}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    setTabOrder(cmdClose, cmdUpgrade_);
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdUpgrade_, &QPushButton::clicked, this, [this] { cmdUpgrade_Click(); });
    // Must come after lblVersion_ is created, since Form_Load writes and re-centres it.
    Form_Load();
    PublishDesignNames(this);
}

// Defined here, where UpdateCheck is complete, because unique_ptr needs the full type to destroy
// ctlUpgrade_.
frmAbout::~frmAbout() = default;

// Esc does not close the box: it has no cancel button.
void frmAbout::reject() {}

void frmAbout::Form_Load() {
    lblVersion_->setText("Version " + VersionText());
    FitCentred(lblVersion_);
}

void frmAbout::cmdClose_Click() {
    // Closes the box with result 0, the same code QDialog uses for Rejected.
    done(0);
}

// Only an opener that cannot be asked shows the box; one that answers with
// a failure shows nothing.
void frmAbout::Image1_Click() {
    try {
        openUrl_(WebSite);
    } catch (const std::exception&) {
        QMessageBox::information(
            this, "Unable to Launch Internet Browser",
            "Unable to open the Corvellan Website. Please check your internet settings and try again.");
    }
}

// The library's product data, in the order the update check takes it; an
// update it started closes the box.
void frmAbout::cmdUpgrade_Click() {
    // Created on the first click and reused; the properties below are set again on every click.
    if (!ctlUpgrade_) {
        ctlUpgrade_ = makeUpdateCheck_(this);
    }
    namespace d = UpdateCheckDispatch;
    const std::string host = kWebHost;
    ctlUpgrade_->SetProperty(d::VersionValueName, std::string("OstraVersion"));
    ctlUpgrade_->SetProperty(d::ProductName, std::string("Lumivard OCX Control"));
    ctlUpgrade_->SetProperty(d::VersionListUrl, "https://" + host + "/Versions.txt");
    ctlUpgrade_->SetProperty(d::RunningVersion, VersionText().toStdString());
    ctlUpgrade_->SetProperty(d::Flag, true);
    ctlUpgrade_->SetProperty(d::UpgradeNotesUrl, "https://" + host + "/Upgrades/Ostra.rtf");
    ctlUpgrade_->SetProperty(d::DownloadUrl, "https://" + host + "/Downloads/Ostra.exe");
    // The explicit 16-bit type fixes the property's integer width.
    ctlUpgrade_->SetProperty(d::Number5, std::int16_t{5});
    ctlUpgrade_->SetProperty(d::DownloadPath, LibraryFolder() + "/tmpOstra.exe");
    ctlUpgrade_->SetProperty(d::WebSiteHost, host);
    ctlUpgrade_->SetProperty(d::WebSiteName, std::string("Corvellan"));
    ctlUpgrade_->SetProperty(d::Number80, std::int16_t{80});
    // A false result leaves the box open.
    if (ctlUpgrade_->Check()) {
        done(0);
    }
}

} // namespace ostra
