/*
 * Helpers that answer a modal dialog or popup menu from inside the event loop. Each queues a
 * zero-delay timer before the call that shows the window, and the timer fires once that call's own
 * loop is running.
 */
#include "NextModal.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

void OnNextModal(const std::function<void(QWidget*)>& inspect) {
    // The lambda holds its own copy of inspect, because it runs after OnNextModal has returned.
    QTimer::singleShot(0, [inspect] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        inspect(dialog);
        dialog->close();
    });
}

std::string NextPopup(const std::function<void()>& action) {
    std::string popup;
    // popup is captured by reference, and processEvents below runs the timer before the function
    // returns the string.
    QTimer::singleShot(0, [&popup] {
        if (QWidget* menu = QApplication::activePopupWidget()) {
            popup = menu->objectName().toStdString();
            menu->close();
        }
    });
    action();
    QApplication::processEvents();
    return popup;
}
