/*
 * Shows a frameless start-up picture with a painted gradient and title, a version label and a
 * platform line, then closes itself. Form_Load registers the window in the shared ProgramContext
 * and starts a 2.5-second timer. The timeout, a click on the frame or a click on either label each
 * lead to close(). Through closeEvent, or the destructor as a fallback, close() clears that
 * registration once. Because of WA_DeleteOnClose, closing also deletes the window.
 */
#include "frmSplash.h"

#include "DesignFont.h"
#include "DesignNames.h"
#include "Globals.h"
#include "OleColor.h"
#include "ProgramVersion.h"
#include "QtText.h"
#include "Twips.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {

// The labels are drawn over the painted background, and the translucent attribute keeps the
// gradient visible behind their text.
QLabel* RightAlignedLabel(QWidget* parent, const char* name, const QFont& font) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFont(font);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

} // namespace

frmSplash::frmSplash(ProgramContext& context, std::string programFolder)
    : QFrame(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint),
      lblVersion(RightAlignedLabel(this, "lblVersion", DesignFont("Tahoma", 8.25, true))),
      lblOS(RightAlignedLabel(this, "lblOS", DesignFont("Tahoma", 9.75, true))), Timer1(new QTimer(this)),
      context_(&context), programFolder_(std::move(programFolder)) {
    setObjectName("frmSplash");
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setFont(DesignFont("Tahoma", 8.25));
    setFixedSize(TwipsToPixels(5835), TwipsToPixels(3390));

    QPalette versionPalette = lblVersion->palette();
    versionPalette.setColor(QPalette::WindowText, FromOleColor(0x800000));
    lblVersion->setPalette(versionPalette);
    // Both labels end 16 pixels inside the right edge. For a 390-pixel-wide window, lblVersion
    // starts at 195 and is 179 wide, and lblOS starts at 130 and is 244 wide, so both end at 374.
    lblVersion->setGeometry(width() / 2, height() - 62, width() / 2 - 16, 20);
    lblOS->setText("For Windows 2000/NT/9x");
    lblOS->setGeometry(width() / 3, height() - 40, 2 * width() / 3 - 16, 22);
    // The labels sit on top of the frame and would swallow its clicks, so this filter lets a click
    // on either label close the splash too.
    lblVersion->installEventFilter(this);
    lblOS->installEventFilter(this);

    Timer1->setObjectName("Timer1");
    Timer1->setInterval(2500);
    connect(Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);

    if (const QScreen* screen = QApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    PublishDesignNames(this);
}

// Runs the unload only when closeEvent has not already done it, so a window deleted without being
// closed still clears its registration.
frmSplash::~frmSplash() {
    if (!unloaded_) {
        Form_Unload();
    }
}

void frmSplash::closeEvent(QCloseEvent* event) {
    Form_Unload();
    QFrame::closeEvent(event);
}

// The window itself goes later; from here on it no longer counts as loaded.
void frmSplash::Form_Unload() {
    unloaded_ = true;
    // Only the splash that is currently registered clears the shared state, so another instance
    // closing later leaves the registered one in place.
    if (context_->SplashWindow == this) {
        context_->Forms.frmSplash = false;
        context_->SplashWindow = nullptr;
    }
}

void frmSplash::Form_Load(bool compileAnyCase, bool noSplash) {
    context_->Forms.frmSplash = true;
    context_->SplashWindow = this;
    lblVersion->setText("Version " + QString::fromStdString(ProgramVersion()));
    context_->ProductTitle = "Verimond+ Enterprise Edition +Forms";
    HelpFilePath = programFolder_ + "/HalvekE.chm";
    // With compileAnyCase the window is never shown, but the timer below is started either way.
    if (!compileAnyCase) {
        show();
        if (!noSplash) {
            Globals::SetWindowTopMost(*context_, true, this);
        }
        repaint();
    }
    Timer1->start();
}

void frmSplash::Timer1_Timer() {
    // The timer is stopped first so its timeout cannot trigger a second close.
    Timer1->stop();
    close();
}

void frmSplash::mousePressEvent(QMouseEvent* event) {
    event->accept();
    close();
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        close();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

// The splash picture: the product title on a light band.
void frmSplash::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    QLinearGradient band(0, 0, 0, height());
    band.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
    band.setColorAt(1, QColor(0xC8, 0xD6, 0xEA));
    painter.fillRect(rect(), band);
    painter.setPen(FromOleColor(0x800000));
    painter.setFont(DesignFont("Tahoma", 20, true));
    painter.drawText(QRect(16, 40, width() - 32, 40), Qt::AlignLeft | Qt::AlignVCenter, "Verimond+");
    painter.setFont(DesignFont("Tahoma", 11, true));
    painter.drawText(QRect(16, 84, width() - 32, 24), Qt::AlignLeft | Qt::AlignVCenter,
                     "Enterprise Edition +Forms");
    // The base frame paint comes last so the box border is drawn over the gradient.
    QFrame::paintEvent(event);
}

// The meta-object code of the header's classes, compiled with this file
// rather than in a file of its own.
#include "moc_frmSplash.cpp"
