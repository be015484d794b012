/*
 * Pushes a control's kept state onto its Qt widget, choosing what to set from the widget's runtime
 * type. It also keeps each form's map from design names to widgets. ShowControl writes the common
 * parts and hands caption, value and text to helpers; each helper acts only on the widget kinds it
 * recognizes and ignores the rest. ShowTabs does the same for a tab control. FormControls names
 * each widget it registers, and Show, NameOf and MissingControls rely on that object name matching
 * the map key.
 */
#include "ControlRenderer.h"

#include "ButtonState.h"
#include "OleColor.h"
#include "QtText.h"
#include "Twips.h"
#include "quillet/Quillet.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

// Captions break their lines with CR LF; a label breaks at LF.
QString ShownCaption(const std::string& caption) {
    return ToQString(caption).replace("\r\n", "\n");
}

// QAbstractButton covers push buttons, check boxes and option buttons, which take the caption
// unchanged. A label that holds a picture is passed over, since setText would replace its pixmap.
void ShowCaption(QWidget* widget, const ControlState& state) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(ToQString(state.Caption));
    } else if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
        frame->setTitle(ToQString(state.Caption));
    } else if (auto* label = qobject_cast<QLabel*>(widget); label != nullptr && label->pixmap().isNull()) {
        label->setText(ShownCaption(state.Caption));
    }
}

// A grey check box is set only by the program: the user's clicks go
// between cleared and ticked.
void ShowValue(QWidget* widget, const ControlState& state) {
    if (auto* option = qobject_cast<QRadioButton*>(widget)) {
        ShowOptionValue(option, state.Value == 1);
    } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        // Tristate is decided from the new value before that value is shown. A box left grey
        // earlier therefore goes back to two states once the program sets 0 or 1.
        box->setTristate(state.Value == 2);
        ShowCheckValue(box, state.Value);
    }
}

void ShowQuillet(quillet::Quillet* box, const ControlState& state) {
    box->SetEnabled(state.Enabled);
    // Each setter runs only when the box differs from the state, so an unchanged render writes
    // nothing. An empty Caption is never written, so it cannot clear a caption the box already
    // shows.
    if (box->ReadOnly() != state.Locked) {
        box->SetReadOnly(state.Locked);
    }
    const QString caption = ToQString(state.Caption);
    if (!state.Caption.empty() && box->CaptionText() != caption) {
        box->SetCaptionText(caption);
    }
    const QString text = ToQString(state.Text);
    if (box->Text() != text) {
        box->SetText(text);
    }
}

void ShowText(QWidget* widget, const ControlState& state) {
    if (auto* box = qobject_cast<quillet::Quillet*>(widget)) {
        ShowQuillet(box, state);
    } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        line->setReadOnly(state.Locked);
        const QString text = ToQString(state.Text);
        // Text is replaced only when it differs. The cursor then goes to 0, so a text longer than
        // the box shows from its start.
        if (line->text() != text) {
            line->setText(text);
            line->setCursorPosition(0);
        }
    }
}

void ShowColours(QWidget* widget, const ControlState& state) {
    QPalette palette = widget->palette();
    if (state.ForeColor) {
        // ForeColor sets the text role and BackColor the Base role, which is the background of
        // entry fields. A colour the state leaves unset keeps the palette's current one.
        palette.setColor(QPalette::WindowText, FromOleColor(*state.ForeColor));
    }
    if (state.BackColor) {
        palette.setColor(QPalette::Base, FromOleColor(*state.BackColor));
    }
    widget->setPalette(palette);
}

} // namespace

void ShowControl(QWidget* widget, const ControlState& state, RenderSignals signalMode) {
    // A null blocker blocks nothing, so Raised lets signals through. Blocked silences only this
    // widget, not its children, until the call returns.
    const QSignalBlocker blocker(signalMode == RenderSignals::Blocked ? widget : nullptr);
    widget->setEnabled(state.Enabled);
    widget->setVisible(state.Visible);
    if (state.Place) {
        PlaceInTwips(widget, state.Place->Left, state.Place->Top, state.Place->Width, state.Place->Height);
    }
    ShowCaption(widget, state);
    ShowValue(widget, state);
    ShowText(widget, state);
    if (state.ForeColor || state.BackColor) {
        ShowColours(widget, state);
    }
}

namespace {

void ShowCurrentTab(QTabWidget* tabs, int current) {
    tabs->setCurrentIndex(current);
    // Also sets the page stack, which is a direct child, so the shown page matches current without
    // waiting for the tab widget to switch it.
    if (auto* pages = tabs->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        pages->setCurrentIndex(current);
    }
}

} // namespace

void ShowTabs(QTabWidget* tabs, std::span<const TabState> states, int current, TabRenderOrder order) {
    const QSignalBlocker blocker(tabs);
    if (order == TabRenderOrder::CurrentFirst) {
        ShowCurrentTab(tabs, current);
    }
    for (std::size_t i = 0; i < states.size(); ++i) {
        tabs->setTabText(static_cast<int>(i), ToQString(states[i].Caption));
        tabs->setTabVisible(static_cast<int>(i), states[i].Visible);
    }
    if (order == TabRenderOrder::VisibilityFirst) {
        tabs->setCurrentIndex(current);
    }
}

void FormControls::Register(std::string_view name, QWidget* widget) {
    widget->setObjectName(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    // A second widget under the same name replaces the first one in the map; the first widget
    // keeps its object name.
    widgets_.insert_or_assign(std::string(name), widget);
}

QWidget* FormControls::Find(std::string_view name) const {
    const auto found = widgets_.find(name);
    return found == widgets_.end() ? nullptr : found->second;
}

std::string FormControls::NameOf(const QWidget* widget, const QWidget* form) const {
    // Walks up from the widget itself and stops below the form. It accepts only the widget the map
    // holds under that object name, so an unnamed inner child resolves to its registered ancestor.
    for (const QWidget* w = widget; w != nullptr && w != form; w = w->parentWidget()) {
        const std::string name = w->objectName().toStdString();
        if (Find(name) == w) {
            return name;
        }
    }
    return {};
}

void FormControls::Show(const ControlState& state, RenderSignals signalMode) const {
    if (QWidget* widget = Find(state.Name)) {
        ShowControl(widget, state, signalMode);
    }
}

std::vector<std::string> MissingControls(const QWidget& form, const std::vector<std::string>& names) {
    std::vector<std::string> missing;
    for (const std::string& name : names) {
        const QString objectName = QString::fromStdString(name);
        // findChild searches the whole tree below the form. A name that is listed twice and
        // missing is reported twice.
        if (form.objectName() != objectName && form.findChild<QWidget*>(objectName) == nullptr) {
            missing.push_back(name);
        }
    }
    return missing;
}

std::vector<std::string> MissingControls(const QWidget& form,
                                         const std::vector<const ControlState*>& controls) {
    std::vector<std::string> names;
    for (const ControlState* state : controls) {
        names.push_back(state->Name);
    }
    return MissingControls(form, names);
}
