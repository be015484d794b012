#pragma once

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

template <class Form> using ModalAction = std::function<void(Form&)>;

// Once the next modal dialog shows, runs the actions on it, notes in
// stillOpen whether it was open after them, and closes it with its cancel
// button if so. A dialog of another kind fails the test.
template <class Form> void ActOnNextModal(std::vector<ModalAction<Form>> actions, bool& stillOpen) {
    QTimer::singleShot(0, [actions = std::move(actions), &stillOpen] {
        auto* form = dynamic_cast<Form*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        for (const ModalAction<Form>& action : actions) {
            action(*form);
        }
        stillOpen = form->isVisible();
        if (stillOpen) {
            form->cmdCancel->click();
        }
    });
}
