#pragma once

#include "quillet/Quillet.h"
#include "quillet/QuillexClasses.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

// A form hosting one control made by its ProgID, with a second box to take
// the focus.
struct QuilletHost {
    QuilletHost() {
        window.resize(500, 200);
        control = qobject_cast<quillet::Quillet*>(quillet::CreateControl("Quillex.Quillet", &window));
        other = new QLineEdit(&window);
        other->setObjectName("other");
        other->move(0, 150);
        QObject::connect(control, &quillet::Quillet::Change, [this] { ++changes; });
    }

    QLineEdit* Box() const { return control->findChild<QLineEdit*>("txtControl"); }
    QLabel* Label() const { return control->findChild<QLabel*>("lblControl"); }

    QWidget window;
    quillet::Quillet* control = nullptr;
    QLineEdit* other = nullptr;
    int changes = 0;
};
