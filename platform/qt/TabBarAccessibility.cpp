/*
 * Gives assistive tools an accessible view of every QTabBar, in which each tab is a child that
 * reports its hidden, disabled, selected and scrolled-away state. TabBarFactory answers Qt's
 * lookup for a QTabBar with a TabBarAccessible. That interface lists the tabs first and the bar's
 * direct QToolButton children after them. Tab interfaces have no object of their own, so the bar
 * creates each one on first request, registers it with Qt, keeps its id by tab index, and deletes
 * them all when the bar's interface goes.
 */
#include "TabBarAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QTabBar>
#include <QToolButton>
#include <map>

namespace {

// Drops the access-key marks but keeps a doubled ampersand as one literal, so "Save && &Load"
// becomes "Save & Load". The \x1 placeholder holds each pair while the single marks are removed.
QString WithoutAccessKey(QString text) {
    return text.replace(QLatin1String("&&"), QLatin1String("\x1")).remove('&').replace('\x1', '&');
}

// The key is the character after the first single ampersand, upper-cased: "Fi&le" gives "Alt+L". A
// "&&" pair is skipped whole, and an ampersand that ends the text marks nothing.
QString AccessKey(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '&') {
            if (text[i + 1] != '&') {
                return QLatin1String("Alt+") + text[i + 1].toUpper();
            }
            ++i;
        }
    }
    return {};
}

// One tab of a bar; it has no object of its own.
class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TabAccessible(QTabBar* bar, int index) : bar_(bar), index_(index) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    // The bar pointer turns null once the bar is deleted, and an index past the count means the
    // tab is gone; in either case the tab reports itself invisible and empty.
    bool isValid() const override { return bar_ != nullptr && index_ < bar_->count(); }
    QObject* object() const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invisible = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        state.invisible = !bar_->isVisible() || !bar_->isTabVisible(index_);
        state.disabled = !bar_->isEnabled() || !bar_->isTabEnabled(index_);
        state.selected = bar_->currentIndex() == index_;
        state.focused = state.selected && bar_->hasFocus();
        // Offscreen means the tab is shown but scrolled outside the bar's visible rectangle.
        state.offscreen = !state.invisible && !bar_->rect().intersects(bar_->tabRect(index_));
        return state;
    }

    QRect rect() const override {
        if (!isValid() || !bar_->isTabVisible(index_)) {
            return {};
        }
        // tabRect is in bar coordinates, while tools expect screen coordinates, so the corner is
        // mapped to global.
        const QRect tab = bar_->tabRect(index_);
        return QRect(bar_->mapToGlobal(tab.topLeft()), tab.size());
    }

    QString text(QAccessible::Text kind) const override {
        if (!isValid()) {
            return {};
        }
        switch (kind) {
        case QAccessible::Name: {
            // An explicit accessible tab name wins; otherwise the visible text is used without its
            // ampersands.
            const QString name = bar_->accessibleTabName(index_);
            return name.isEmpty() ? WithoutAccessKey(bar_->tabText(index_)) : name;
        }
        case QAccessible::Accelerator:
            return AccessKey(bar_->tabText(index_));
        case QAccessible::Description:
            return bar_->tabToolTip(index_);
        case QAccessible::Help:
            return bar_->tabWhatsThis(index_);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(bar_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QStringList actionNames() const override { return {pressAction()}; }
    // A hidden or disabled tab cannot be chosen, as it cannot with the mouse.
    void doAction(const QString& action) override {
        const QAccessible::State now = state();
        if (action == pressAction() && !now.invisible && !now.disabled) {
            bar_->setCurrentIndex(index_);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QTabBar> bar_;
    int index_;
};

// The bar: its tabs, then its scroll buttons, as Qt lists them.
class TabBarAccessible : public QAccessibleWidget {
public:
    explicit TabBarAccessible(QTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}
    ~TabBarAccessible() override {
        for (const auto& [index, id] : tabs_) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    int childCount() const override { return Bar()->count() + static_cast<int>(Buttons().size()); }

    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        // Child i below count() is tab i; from count() on, child i is button i - count(), so with
        // 3 tabs and 2 buttons, child 4 is the second button.
        if (index >= Bar()->count()) {
            return QAccessible::queryAccessibleInterface(Buttons().at(index - Bar()->count()));
        }
        // Reusing the interface registered for this index hands tools the same object on repeated
        // queries; a new one is registered once and its id kept for the destructor to delete.
        const auto found = tabs_.find(index);
        if (found != tabs_.end()) {
            return QAccessible::accessibleInterface(found->second);
        }
        auto* tab = new TabAccessible(Bar(), index);
        tabs_[index] = QAccessible::registerAccessibleInterface(tab);
        return tab;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < childCount(); ++i) {
            if (this->child(i) == child) {
                return i;
            }
        }
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface* candidate = child(i);
            // Invisible children are skipped even where their rectangle would contain the point.
            if (!candidate->state().invisible && candidate->rect().contains(x, y)) {
                return candidate;
            }
        }
        return nullptr;
    }

    // Only tabs are searched; a tab counts as focused when it is current and the bar has keyboard
    // focus.
    QAccessibleInterface* focusChild() const override {
        for (int i = 0; i < Bar()->count(); ++i) {
            if (child(i)->state().focused) {
                return child(i);
            }
        }
        return nullptr;
    }

private:
    QTabBar* Bar() const { return static_cast<QTabBar*>(widget()); }
    QList<QToolButton*> Buttons() const {
        return Bar()->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
    }

    mutable std::map<int, QAccessible::Id> tabs_;
};

QAccessibleInterface* TabBarFactory(const QString& className, QObject* object) {
    // Any other class name, or a null or non-widget object, gets null and is left to Qt's other
    // factories.
    if (className == QLatin1String("QTabBar") && object != nullptr && object->isWidgetType()) {
        return new TabBarAccessible(static_cast<QTabBar*>(object));
    }
    return nullptr;
}

} // namespace

void InstallTabBarAccessibility() {
    // The local static is initialised once, so the factory is installed on the first call only,
    // even when calls come from several threads.
    static const bool installed = [] {
        QAccessible::installFactory(TabBarFactory);
        return true;
    }();
    (void)installed;
}
