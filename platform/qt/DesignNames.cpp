/*
 * Fills empty accessible descriptions from object names, first on the window and then on every
 * descendant widget that findChildren returns.
 */
#include "DesignNames.h"

#include "TabBarAccessibility.h"

#include <QWidget>

namespace {

void Publish(QWidget* widget) {
    if (!widget->objectName().isEmpty() && widget->accessibleDescription().isEmpty()) {
        widget->setAccessibleDescription(widget->objectName());
    }
}

} // namespace

void PublishDesignNames(QWidget* window) {
    InstallTabBarAccessibility();
    Publish(window);
    for (QWidget* child : window->findChildren<QWidget*>()) {
        Publish(child);
    }
}
