#include "frmLoading.h"

#include "DesignFont.h"
#include "DesignNames.h"
#include "Twips.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QStyle>

frmLoading::frmLoading(ProgramContext& context)
    : QFrame(nullptr, Qt::Tool | Qt::FramelessWindowHint), Image1(new QLabel(this)), Label1(new QLabel(this)),
      context_(&context) {
    setObjectName("frmLoading");
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setFont(DesignFont("Tahoma", 8.25));
    setFixedSize(TwipsToPixels(4035), TwipsToPixels(525));

    Image1->setObjectName("Image1");
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(32, 32));
    Image1->setFixedSize(32, 32);
    Label1->setObjectName("Label1");
    Label1->setAlignment(Qt::AlignCenter);
    // The stage texts are longer than the design font leaves room for in the fallback face.
    Label1->setWordWrap(true);
    Label1->setText("Opening File...");

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 1, 4, 1);
    layout->addWidget(Image1);
    layout->addWidget(Label1, 1);

    if (const QScreen* screen = QApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    context_->Forms.frmLoading = true;
    context_->LoadingWindow = this;
    PublishDesignNames(this);
}

frmLoading::~frmLoading() {
    context_->Forms.frmLoading = false;
    context_->LoadingWindow = nullptr;
}

// The meta-object code of the header's classes, compiled with this file
// rather than in a file of its own.
#include "moc_frmLoading.cpp"
