/*
 * Runs a button's command on each click only while no modal widget is active, or while the active
 * modal widget is the button's own top-level window.
 */
#include "HeldCommands.h"

#include <QAbstractButton>
#include <QApplication>

bool CommandsHeld(const QWidget* window) {
    const QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr && modal != window->window();
}

void ConnectCommand(QAbstractButton* button, std::function<void()> command) {
    QObject::connect(button, &QAbstractButton::clicked, button, [button, command = std::move(command)] {
        if (!CommandsHeld(button)) {
            command();
        }
    });
}
