/*
 * Keeps a form's menu bar, one tool bar and any popup menus as bands named in bands_, and its
 * tools as actions found by object name in a band's widget. A tool that begins a group has its own
 * separator in separators_, set just before it, which insertion, removal and visibility keep
 * beside it. Actions from CreateTool report through Chosen, which emits Click. An unknown band or
 * tool, or a band that is no popup where one is needed, raises error 5.
 */
#include "CommandBar.h"

#include "VbError.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QToolBar>
#include <QVariant>

namespace {

constexpr char Source[] = "CommandBar";

// The tool, not its separator: separators carry no name.
bool IsTool(const QAction* action) {
    return !action->isSeparator();
}

} // namespace

CommandBar::CommandBar(QWidget* owner)
    : QObject(owner), owner_(owner), menuBar_(new QMenuBar(owner)), toolBar_(new QToolBar(owner)) {
    setObjectName("actBar");
}

void CommandBar::AddBand(const std::string& name, BandKind kind, const QString& caption) {
    QWidget* widget = nullptr;
    // MenuBar and ToolBar bands take the bars made with the object, so a second band of either
    // kind renames that same widget; only a Popup band makes a new one.
    switch (kind) {
    case BandKind::MenuBar:
        widget = menuBar_;
        break;
    case BandKind::ToolBar:
        widget = toolBar_;
        toolBar_->setWindowTitle(caption);
        break;
    case BandKind::Popup:
        widget = new QMenu(caption, owner_);
        break;
    }
    widget->setObjectName(QString::fromStdString(name));
    bands_[name] = {kind, widget};
}

const CommandBar::BandEntry& CommandBar::Entry(const std::string& band) const {
    const auto found = bands_.find(band);
    // Every member that takes a band's name looks it up here, so an unknown name raises before
    // anything changes.
    if (found == bands_.end()) {
        throw VbError(VbErrors::InvalidProcedureCall, "The command bar has no band '" + band + "'.", Source);
    }
    return found->second;
}

QWidget* CommandBar::Band(const std::string& band) const {
    return Entry(band).Widget;
}

QMenu* CommandBar::Popup(const std::string& band) const {
    const BandEntry& entry = Entry(band);
    if (entry.Kind != BandKind::Popup) {
        throw VbError(VbErrors::InvalidProcedureCall, "The band '" + band + "' is no popup.", Source);
    }
    return static_cast<QMenu*>(entry.Widget);
}

QAction* CommandBar::CreateTool(const std::string& name, const QString& caption) {
    // Parented to this object, which is how RemoveTool knows it may delete it.
    auto* tool = new QAction(caption, this);
    tool->setObjectName(QString::fromStdString(name));
    connect(tool, &QAction::triggered, this, [this, tool](bool checked) { Chosen(tool, checked); });
    return tool;
}

QAction* CommandBar::CreateTitleTool(const std::string& name, const QString& caption,
                                     const std::string& popupBand) {
    // The popup's own menu action is the tool, so placing it in a band opens that popup under the
    // caption; it is not connected to Chosen.
    QMenu* menu = Popup(popupBand);
    menu->setTitle(caption);
    QAction* tool = menu->menuAction();
    tool->setObjectName(QString::fromStdString(name));
    return tool;
}

void CommandBar::InsertTool(const std::string& band, QAction* tool, int position) {
    QWidget* widget = Band(band);
    const std::vector<QAction*> tools = Tools(band);
    QAction* before = nullptr;
    // Position counts tools only; a negative or too large one leaves before null, which appends.
    // When the tool there begins a group, the new one goes ahead of its separator: with A and B, B
    // beginning a group, position 1 lands after A.
    if (position >= 0 && static_cast<std::size_t>(position) < tools.size()) {
        before = tools[static_cast<std::size_t>(position)];
        if (const auto separator = separators_.find(before); separator != separators_.end()) {
            before = separator->second;
        }
    }
    widget->insertAction(before, tool);
}

void CommandBar::RemoveTool(const std::string& band, const std::string& tool) {
    QAction* action = Tool(band, tool);
    // The separator goes first, so none is left behind without its tool.
    SetBeginGroup(band, action, false);
    Band(band)->removeAction(action);
    // Only tools from CreateTool have this object as parent; a title tool comes from its popup and
    // is just taken out of the band.
    if (action->parent() == this) {
        action->deleteLater();
    }
}

QAction* CommandBar::Tool(const std::string& band, const std::string& tool) const {
    const QString name = QString::fromStdString(tool);
    // Names compare exactly here, letter case included; the first tool of that name wins.
    for (QAction* action : Band(band)->actions()) {
        if (IsTool(action) && action->objectName() == name) {
            return action;
        }
    }
    throw VbError(VbErrors::InvalidProcedureCall, "The band '" + band + "' has no tool '" + tool + "'.",
                  Source);
}

std::vector<QAction*> CommandBar::Tools(const std::string& band) const {
    std::vector<QAction*> tools;
    for (QAction* action : Band(band)->actions()) {
        if (IsTool(action)) {
            tools.push_back(action);
        }
    }
    return tools;
}

// Every tool of that name, in every band, follows.
void CommandBar::SetEnabled(const std::string& band, const std::string& tool, bool enabled) {
    // Looked up in the given band first, so an unknown tool raises before any tool changes.
    const QString name = Tool(band, tool)->objectName();
    for (const auto& [bandName, entry] : bands_) {
        for (QAction* action : entry.Widget->actions()) {
            if (IsTool(action) && action->objectName() == name) {
                action->setEnabled(enabled);
            }
        }
    }
}

void CommandBar::SetVisible(const std::string& band, const std::string& tool, bool visible) {
    QAction* action = Tool(band, tool);
    action->setVisible(visible);
    // The group's separator hides and shows with its tool; same-named tools in other bands keep
    // their state.
    if (const auto separator = separators_.find(action); separator != separators_.end()) {
        separator->second->setVisible(visible);
    }
}

void CommandBar::SetChecked(const std::string& band, const std::string& tool, bool checked) {
    QAction* action = Tool(band, tool);
    // Qt ignores setChecked on an action that is not checkable.
    action->setCheckable(true);
    action->setChecked(checked);
}

void CommandBar::SetCaption(const std::string& band, const std::string& tool, const QString& caption) {
    Tool(band, tool)->setText(caption);
}

void CommandBar::SetBeginGroup(const std::string& band, QAction* tool, bool beginGroup) {
    const auto existing = separators_.find(tool);
    // Nothing to do when the tool already has, or lacks, its separator; this keeps one separator
    // per tool.
    if (beginGroup == (existing != separators_.end())) {
        return;
    }
    QWidget* widget = Band(band);
    if (!beginGroup) {
        widget->removeAction(existing->second);
        existing->second->deleteLater();
        separators_.erase(existing);
        return;
    }
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    // Set directly before the tool, where InsertTool expects to find it.
    widget->insertAction(tool, separator);
    separators_[tool] = separator;
}

bool CommandBar::BeginsGroup(const QAction* tool) const {
    return separators_.contains(tool);
}

std::string CommandBar::Name(const QAction* tool) {
    return tool->objectName().toStdString();
}

std::string CommandBar::Tag(const QAction* tool) {
    // Kept as bytes, so a tag comes back byte for byte with no text conversion; an untagged tool
    // gives an empty tag.
    return tool->data().toByteArray().toStdString();
}

void CommandBar::SetTag(QAction* tool, const std::string& tag) {
    tool->setData(QByteArray::fromStdString(tag));
}

void CommandBar::PopupMenu(const std::string& band) {
    Popup(band)->exec(QCursor::pos());
}

void CommandBar::RecalcLayout() {
    menuBar_->updateGeometry();
    toolBar_->updateGeometry();
}

void CommandBar::Refresh() {
    menuBar_->update();
    toolBar_->update();
}

// Qt toggles a checkable action before it reports the trigger: the mark is
// put back, since only the commands set it.
void CommandBar::Chosen(QAction* tool, bool checked) {
    if (tool->isCheckable()) {
        const QSignalBlocker blocker(tool);
        tool->setChecked(!checked);
    }
    // Click reaches the commands only from a tool that is visible and enabled.
    if (tool->isVisible() && tool->isEnabled()) {
        emit Click(tool);
    }
}

// The meta-object code of the header's classes, compiled with this file
// rather than in a file of its own.
#include "moc_CommandBar.cpp"
