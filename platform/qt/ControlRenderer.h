#pragma once

#include "ControlState.h"

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QTabWidget;
class QWidget;

// How a render treats the signals a widget raises as it takes its state.
// Raised: a box's own reformatting of a text it was given reaches the logic
// as a change. Blocked: program-made changes never run the logic's handlers
// again. A check box's or option button's value is always shown quietly.
enum class RenderSignals { Raised, Blocked };

// Shows one control's state on its widget, whatever kind of control the
// widget is: enabled, shown, placed, captioned, valued, its text and
// colours.
void ShowControl(QWidget* widget, const ControlState& state, RenderSignals signalMode);

// Which part of a tab control's state a render sets first. CurrentFirst:
// the page shown, so that hiding the current tab cannot make the tab bar
// choose another page by itself, and the page follows the tab even while
// the tab widget is still turning its page; then captions and visibility.
// VisibilityFirst: the tabs shown, then the current one.
enum class TabRenderOrder { CurrentFirst, VisibilityFirst };

// Shows the tabs' captions and visibility and the current tab, quietly.
void ShowTabs(QTabWidget* tabs, std::span<const TabState> states, int current, TabRenderOrder order);

// The named controls of one form: each widget under its design name, which
// is also its object name, so that the logic's states and the user's input
// find them.
class FormControls {
public:
    // Names the widget and registers it; answers the widget.
    template <typename Widget> Widget* Add(std::string_view name, Widget* widget) {
        Register(name, widget);
        return widget;
    }
    // The widget of a design name; null for an unknown name.
    QWidget* Find(std::string_view name) const;
    // The design name of the named control that is the widget or holds it,
    // looking no further up than the form; empty for none.
    std::string NameOf(const QWidget* widget, const QWidget* form) const;
    // Shows a state on the widget of its name.
    void Show(const ControlState& state, RenderSignals signalMode) const;
    const std::map<std::string, QWidget*, std::less<>>& Widgets() const { return widgets_; }

private:
    void Register(std::string_view name, QWidget* widget);

    std::map<std::string, QWidget*, std::less<>> widgets_;
};

// The one check that a form carries every control its logic names: the
// names among these that no widget of the form (or the form itself) has as
// its object name. Each dialog's test runs it, so a misspelt name fails
// there instead of leaving a control unshown.
std::vector<std::string> MissingControls(const QWidget& form, const std::vector<std::string>& names);
// The same check over the states a dialog's logic keeps.
std::vector<std::string> MissingControls(const QWidget& form,
                                         const std::vector<const ControlState*>& controls);
