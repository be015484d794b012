/*
 * Shows preview text in a resizable modal window. Its placement is read from the ZoomWindow
 * settings when the window is built and written back on every close through done. The text box is
 * a child of fraMain outside any layout, so an event filter on fraMain resizes the box whenever
 * the frame resizes. SelectedPreviewText gathers the lines to show from a preview list.
 */
#include "frmZoom.h"

#include "DesignFont.h"
#include "DesignNames.h"
#include "SettingsLayout.h"
#include "Twips.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

namespace Z = SettingsLayout::ZoomWindow;

// The strip, in twips, left bare at the frame's right edge.
constexpr double TextMargin = 25;

} // namespace

QString SelectedPreviewText(const QTreeWidget* list) {
    QString text;
    // Only top-level items are read; child rows are not included.
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (const QTreeWidgetItem* line = list->topLevelItem(i); line->isSelected()) {
            text += line->text(0) + "\r\n";
        }
    }
    return text;
}

frmZoom::frmZoom(SettingsStore& settings, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      Splitter(new QSplitter(this)), fraMain(new QFrame), txtZoom(new QPlainTextEdit(fraMain)),
      StatusBar1(new QStatusBar(this)), settings_(&settings) {
    setObjectName("frmZoom");
    setWindowTitle("Preview Window Zoom");
    Splitter->setObjectName("Splitter");
    fraMain->setObjectName("fraMain");
    fraMain->setFrameStyle(QFrame::NoFrame);
    Splitter->addWidget(fraMain);
    txtZoom->setObjectName("txtZoom");
    txtZoom->setFrameStyle(QFrame::NoFrame);
    txtZoom->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtZoom->setFont(DesignFont("Tahoma", 9.75, true));
    StatusBar1->setObjectName("StatusBar1");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Splitter, 1);
    layout->addWidget(StatusBar1);
    fraMain->installEventFilter(this);
    // Placement is applied here, before the first showing, so exec opens the window where it was
    // last closed.
    Form_Load();
    PublishDesignNames(this);
}

// Maximised when the stored state is a number other than 0; otherwise each
// stored place and size, a missing or unreadable one at 0.3 of the screen.
void frmZoom::Form_Load() {
    const auto state = SettingsLayout::ParseNumber(SettingsLayout::ReadOrDefault(*settings_, Z::WindowState));
    if (state && *state != 0) {
        setWindowState(Qt::WindowMaximized);
        return;
    }
    QRect screen(0, 0, 800, 600);
    if (const QScreen* primary = QApplication::primaryScreen()) {
        screen = primary->geometry();
    }
    const double screenHeight = PixelsToTwips(screen.height());
    const double screenWidth = PixelsToTwips(screen.width());
    // The defaults put the window 0.3 of the screen down and across. For a screen 14400 twips
    // high, the top is 14400 - 10080 = 4320 and the height is also 4320.
    const double top = SettingsLayout::ReadNumber(*settings_, Z::Top, screenHeight - 0.7 * screenHeight);
    const double left = SettingsLayout::ReadNumber(*settings_, Z::Left, screenWidth - 0.7 * screenWidth);
    const double height = SettingsLayout::ReadNumber(*settings_, Z::Height, 0.3 * screenHeight);
    const double width = SettingsLayout::ReadNumber(*settings_, Z::Width, 0.3 * screenWidth);
    resize(TwipsToPixels(width), TwipsToPixels(height));
    move(TwipsToPixels(left), TwipsToPixels(top));
}

void frmZoom::Zoom(const QString& Text) {
    txtZoom->clear();
    // Each CR LF, which is how SelectedPreviewText ends its lines, becomes a single line break in
    // the box.
    txtZoom->setPlainText(QString(Text).replace("\r\n", "\n"));
    exec();
}

bool frmZoom::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fraMain && event->type() == QEvent::Resize) {
        Form_Resize();
    }
    return QDialog::eventFilter(watched, event);
}

void frmZoom::Form_Resize() {
    // Clamped at 0, so a frame narrower than the margin gives a zero width rather than a negative
    // one.
    txtZoom->setGeometry(fraMain->x(), 0, std::max(0, fraMain->width() - TwipsToPixels(TextMargin)),
                         fraMain->height());
}

void frmZoom::done(int result) {
    // Every close, whether by button, Escape or the window's close box, comes through done, so the
    // placement is stored each time.
    Form_Unload();
    QDialog::done(result);
}

void frmZoom::Form_Unload() {
    using SettingsLayout::NumberText;
    // If the window is stored while maximised, the place and size below are the maximised
    // geometry. The next load sees state 2 and maximises without reading them.
    SettingsLayout::Write(*settings_, Z::WindowState, isMinimized() ? "1" : isMaximized() ? "2" : "0");
    SettingsLayout::Write(*settings_, Z::Top, NumberText(PixelsToTwips(y())));
    SettingsLayout::Write(*settings_, Z::Left, NumberText(PixelsToTwips(x())));
    SettingsLayout::Write(*settings_, Z::Height, NumberText(PixelsToTwips(height())));
    SettingsLayout::Write(*settings_, Z::Width, NumberText(PixelsToTwips(width())));
}
