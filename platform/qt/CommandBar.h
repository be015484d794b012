#pragma once

#include <QObject>
#include <QString>
#include <map>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

// The main window's menu bar, toolbar and popup menus, addressed by band and
// tool name. Every tool of a band is a QAction of its own: object name = tool
// name, data = tag, status tip = description. A name unknown to the bar
// raises a VbError. Enabled applies to every tool of that name in all bands;
// visible and the check mark belong to the one tool. A click never changes a
// check mark, and a hidden or disabled tool is never passed on.
class CommandBar : public QObject {
    Q_OBJECT
public:
    enum class BandKind { MenuBar, ToolBar, Popup };

    explicit CommandBar(QWidget* owner);

    QMenuBar* MenuBar() const { return menuBar_; }
    QToolBar* ToolBar() const { return toolBar_; }

    // Adds a band; a popup band is a menu, shown from a menu title tool or at
    // the mouse.
    void AddBand(const std::string& name, BandKind kind, const QString& caption = {});
    // The band's widget (QMenuBar, QToolBar or QMenu).
    QWidget* Band(const std::string& band) const;
    QMenu* Popup(const std::string& band) const;

    // A new tool of no band; InsertTool places it.
    QAction* CreateTool(const std::string& name, const QString& caption);
    // A menu title tool: opens the popup band.
    QAction* CreateTitleTool(const std::string& name, const QString& caption, const std::string& popupBand);
    // Inserts at a 0-based position among the band's tools; past the end appends.
    void InsertTool(const std::string& band, QAction* tool, int position);
    void RemoveTool(const std::string& band, const std::string& tool);
    QAction* Tool(const std::string& band, const std::string& tool) const;
    // The band's tools in order (group separators left out).
    std::vector<QAction*> Tools(const std::string& band) const;

    void SetEnabled(const std::string& band, const std::string& tool, bool enabled);
    void SetVisible(const std::string& band, const std::string& tool, bool visible);
    void SetChecked(const std::string& band, const std::string& tool, bool checked);
    void SetCaption(const std::string& band, const std::string& tool, const QString& caption);
    // A separator line above the tool.
    void SetBeginGroup(const std::string& band, QAction* tool, bool beginGroup);
    bool BeginsGroup(const QAction* tool) const;

    static std::string Name(const QAction* tool);
    // The tag holds a path: the file system's bytes, unconverted.
    static std::string Tag(const QAction* tool);
    static void SetTag(QAction* tool, const std::string& tag);

    // Shows the popup band at the mouse and returns when it closes.
    void PopupMenu(const std::string& band);
    // The two refresh operations.
    void RecalcLayout();
    void Refresh();

signals:
    // A tool was chosen (a visible, enabled one).
    void Click(QAction* tool);

private:
    struct BandEntry {
        BandKind Kind;
        QWidget* Widget;
    };
    const BandEntry& Entry(const std::string& band) const;
    void Chosen(QAction* tool, bool checked);

    QWidget* owner_;
    QMenuBar* menuBar_;
    QToolBar* toolBar_;
    std::map<std::string, BandEntry> bands_;
    std::map<const QAction*, QAction*> separators_;
};
