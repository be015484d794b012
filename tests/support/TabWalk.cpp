/*
 * Finds the stops Tab should reach in a window, presses Tab through it, and names the stops it
 * never reached. Stops gathers them, Walk records where each press leaves the focus (resolved
 * through focus proxies), and Unreached compares the two. Name labels a stop by its outermost
 * owning control's object name, else its class with the nearest named ancestor.
 */
#include "TabWalk.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <algorithm>

namespace TabWalk {

namespace {

// A widget that hands its focus to a proxy is not a stop itself; only the end of a proxy chain is.
bool IsStop(const QWidget* widget) {
    return widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) != 0 &&
           widget->focusProxy() == nullptr;
}

// The stop that holds the focus when the widget has it.
QWidget* StopOf(const QWidget* from) {
    auto* widget = const_cast<QWidget*>(from);
    while (widget != nullptr && widget->focusProxy() != nullptr) {
        widget = widget->focusProxy();
    }
    return widget;
}

} // namespace

std::vector<QWidget*> Stops(QWidget* window) {
    std::vector<QWidget*> stops;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // The window check leaves out widgets of other top-level windows parented under this one,
        // such as its dialogs.
        if (widget->window() == window && IsStop(widget)) {
            stops.push_back(widget);
        }
    }
    return stops;
}

std::vector<QWidget*> Walk(QWidget* window) {
    std::vector<QWidget*> reached;
    // One press more than the stops, so a walk starting off every stop still gets a press for
    // each.
    const std::size_t presses = Stops(window).size() + 1;
    for (std::size_t i = 0; i < presses; ++i) {
        QWidget* focus = QApplication::focusWidget();
        // With no focus widget yet, the key goes to the window itself.
        QTest::keyClick(focus != nullptr ? focus : window, Qt::Key_Tab);
        reached.push_back(StopOf(QApplication::focusWidget()));
    }
    return reached;
}

std::vector<std::string> Unreached(QWidget* window) {
    const std::vector<QWidget*> reached = Walk(window);
    std::vector<std::string> names;
    for (QWidget* stop : Stops(window)) {
        if (std::find(reached.begin(), reached.end(), stop) == reached.end()) {
            names.push_back(Name(stop));
        }
    }
    return names;
}

std::string Name(const QWidget* stop) {
    if (stop == nullptr) {
        return "(none)";
    }
    // The control whose focus the stop takes: itself, or the widget that
    // hands it the focus.
    const QWidget* control = stop;
    // Later matches overwrite earlier ones, so the outermost ancestor whose proxy chain ends in
    // the stop wins.
    for (QWidget* widget = stop->parentWidget(); widget != nullptr && !widget->isWindow();
         widget = widget->parentWidget()) {
        if (StopOf(widget) == stop) {
            control = widget;
        }
    }
    if (!control->objectName().isEmpty()) {
        return control->objectName().toStdString();
    }
    std::string name = control->metaObject()->className();
    for (const QWidget* widget = control->parentWidget(); widget != nullptr && !widget->isWindow();
         widget = widget->parentWidget()) {
        // Names beginning with "qt_" belong to Qt's own inner widgets, so they are skipped.
        if (!widget->objectName().isEmpty() && !widget->objectName().startsWith("qt_")) {
            return name + " in " + widget->objectName().toStdString();
        }
    }
    return name;
}

} // namespace TabWalk
