/*
 * Builds the shared frame of the generation-run prompts: a title bar with no close button, two
 * buttons laid out at the right, and a Cancelled flag that the closing button sets.
 */
#include "PromptDialog.h"

#include "DesignFont.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {

QPushButton* NewButton(const char* name, const char* caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // The buttons are not auto-default, so Enter presses neither of them.
    button->setAutoDefault(false);
    return button;
}

} // namespace

PromptDialog::PromptDialog(QWidget* owner, const char* OkCaption, const char* CancelCaption)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      cmdOk(NewButton("cmdOk", OkCaption, this)), cmdCancel(NewButton("cmdCancel", CancelCaption, this)) {
    setFont(DesignFont("Tahoma", 8.25));
    // Hiding a dialog that runs in exec ends exec, so each button records its answer and returns
    // control to the caller.
    connect(cmdOk, &QPushButton::clicked, this, [this] { Hide(false); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Hide(true); });
}

QLayout* PromptDialog::ButtonRow() {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    return buttons;
}

void PromptDialog::Hide(bool cancelled) {
    Cancelled = cancelled;
    hide();
}
