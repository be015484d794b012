#pragma once

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Runs the action on the modal dialog of that type as soon as the show that
// follows puts it up, then presses its Cancel when it is still shown; acted
// tells that the action ran.
template <class Dialog> void ActWhenShown(std::function<void(Dialog&)> action, bool& acted) {
    QTimer::singleShot(0, [action = std::move(action), &acted] {
        auto* form = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        action(*form);
        acted = true;
        if (form->isVisible()) {
            form->cmdCancel->click();
        }
    });
}
