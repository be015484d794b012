/*
 * Builds the About box: a painted side picture on the left, and on the right the logo, the product
 * title, the version text, a fixed system line, a read-only legal notice and an OK button. Both
 * pictures are drawn in code rather than loaded from files. The box fixes its size to its layout
 * and centres itself on the primary screen. A mouse release on the logo calls the injected URL
 * opener with the WebSite constant, and any std::exception from the opener is swallowed.
 */
#include "frmAbout.h"

#include "DesignFont.h"
#include "DesignNames.h"
#include "OleColor.h"
#include "QtText.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>
#include <exception>

namespace {

constexpr char LegalNotice[] =
    "This program is protected by copyright law. Copying or passing it on, whole or in part, without the "
    "maker's written permission is not allowed and may be prosecuted.";

// The side picture "Forms": a blue band with the product's mark.
QPixmap FormsPicture() {
    // A new QPixmap has undefined contents; the gradient fill covers every pixel before the text
    // goes on.
    QPixmap picture(96, 220);
    QPainter painter(&picture);
    QLinearGradient band(0, 0, 0, picture.height());
    band.setColorAt(0, QColor(0x1F, 0x4E, 0x9A));
    band.setColorAt(1, QColor(0x0B, 0x1F, 0x45));
    painter.fillRect(picture.rect(), band);
    painter.setPen(Qt::white);
    painter.setFont(DesignFont("Tahoma", 14, true));
    // After the translate and a quarter turn anticlockwise, the text runs bottom to top with its
    // baseline 60 pixels from the left, starting 12 pixels above the bottom edge.
    painter.translate(60, picture.height() - 12);
    painter.rotate(-90);
    painter.drawText(0, 0, "+Forms");
    return picture;
}

// The maker's logo.
QPixmap MakerLogo() {
    // Filled white first because a new pixmap's contents are undefined; the rule at y 31 sits just
    // under the 30-pixel-high text rectangle.
    QPixmap logo(150, 36);
    logo.fill(Qt::white);
    QPainter painter(&logo);
    painter.setPen(QPen(QColor(0x1F, 0x4E, 0x9A), 2));
    painter.drawLine(4, 31, 146, 31);
    painter.setFont(DesignFont("Tahoma", 13, true));
    painter.drawText(QRect(0, 0, 150, 30), Qt::AlignCenter, "Corvellan");
    return logo;
}

// Made without a parent; adding it to the dialog's layout reparents it to the dialog.
QLabel* RightAligned(const char* name, const QFont& font) {
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFont(font);
    return label;
}

} // namespace

// Chained arg calls fill %1, %2 and %3 in order, so 2, 5, 0 gives "Version 2.5.0".
QString AboutVersionText(int major, int minor, int revision) {
    return QString("Version %1.%2.%3").arg(major).arg(minor).arg(revision);
}

frmAbout::frmAbout(const std::string& ProductTitle, int major, int minor, int revision, UrlOpener openUrl,
                   QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), Picture1(new QLabel),
      Image1(new QLabel), lblTitle(RightAligned("lblTitle", DesignFont("Tahoma", 11.25, true))),
      lblVersion(RightAligned("lblVersion", DesignFont("Tahoma", 8.25))),
      lblOS(RightAligned("lblOS", DesignFont("Tahoma", 9.75, true))), Text2(new QTextEdit),
      cmdOK(new QPushButton("&Ok")), openUrl_(std::move(openUrl)) {
    setObjectName("frmAbout");
    setFont(DesignFont("Tahoma", 8.25));
    Picture1->setObjectName("Picture1");
    Image1->setObjectName("Image1");
    Image1->setPixmap(MakerLogo());
    Image1->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so the dialog watches the logo's events itself; see
    // eventFilter.
    Image1->installEventFilter(this);
    QPalette blue = lblVersion->palette();
    blue.setColor(QPalette::WindowText, FromOleColor(0x800000));
    lblVersion->setPalette(blue);
    lblOS->setText("For Windows 2000/NT/9x");
    Text2->setObjectName("Text2");
    Text2->setReadOnly(true);
    Text2->setFrameStyle(QFrame::NoFrame);
    Text2->setFont(DesignFont("Tahoma", 6.75));
    Text2->setPlainText(LegalNotice);
    QPalette buttonFace = Text2->palette();
    buttonFace.setColor(QPalette::Base, buttonFace.color(QPalette::Button));
    Text2->setPalette(buttonFace);
    Text2->setFixedHeight(48);
    Text2->setMinimumWidth(320);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* okRow = new QHBoxLayout;
    okRow->addStretch(1);
    okRow->addWidget(cmdOK);
    auto* right = new QVBoxLayout;
    right->addWidget(Image1, 0, Qt::AlignRight);
    right->addStretch(1);
    right->addWidget(lblTitle);
    right->addWidget(lblVersion);
    right->addWidget(lblOS);
    right->addStretch(1);
    right->addWidget(Text2);
    right->addLayout(okRow);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Picture1);
    layout->addLayout(right, 1);

    // Load.
    setWindowTitle("About " + ToQString(ProductTitle));
    lblTitle->setText(ToQString(ProductTitle));
    Picture1->setPixmap(FormsPicture());
    lblVersion->setText(AboutVersionText(major, minor, revision));

    // SetFixedSize fixes the dialog at its layout's size hint, and activating the layout now
    // applies that size, so rect() below is the real size and the centring is correct.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->activate();
    if (const QScreen* screen = QApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    PublishDesignNames(this);
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    // Only a release on the logo is consumed; presses and every other widget's events go on to the
    // base filter.
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        Image1_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Without a browser or a network nothing is shown: the box stays as it is.
void frmAbout::Image1_Click() {
    // Only exceptions derived from std::exception are caught here.
    try {
        openUrl_(WebSite);
    } catch (const std::exception&) {
    }
}
