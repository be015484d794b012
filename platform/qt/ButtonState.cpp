/*
 * Shows a form's value on a check box (1 checked, 2 partly, else unchecked) or an option button
 * with its signals blocked; clearing a chosen option lifts auto-exclusivity briefly, since Qt
 * keeps an auto-exclusive chosen option checked otherwise.
 */
#include "ButtonState.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSignalBlocker>

void ShowCheckValue(QCheckBox* box, int value) {
    const QSignalBlocker blocker(box);
    box->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

void ShowOptionValue(QRadioButton* option, bool chosen) {
    if (option->isChecked() == chosen) {
        return;
    }
    const QSignalBlocker blocker(option);
    if (chosen) {
        option->setChecked(true);
        return;
    }
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
}
