#pragma once

#include "ArgumentList.h"

#include <QTreeWidget>
#include <functional>
#include <string>

class CommandBar;
class QLabel;

// lstArgue of the method and event editors over the argument list's logic:
// rows in Index order with the "Argument" icon, the keys and the
// double-click of the list, the popup band popArgue on a right-button
// release, and the label "&Arguments:" blue while the list has the focus.
class ArgueList : public QTreeWidget {
public:
    // RunTool is the editor's tool dispatcher; the list renders itself after
    // every tool.
    ArgueList(ArgumentList& logic, QLabel* label, QWidget* parent,
              std::function<void(const std::string&)> RunTool);

    // The editor's command bar with the band popArgue and its five tools.
    CommandBar* actBar;

    // Shows the logic's rows and selection.
    void Render();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void RunTool(const std::string& tool);
    void ShowPopup();

    ArgumentList* logic_;
    QLabel* label_;
    std::function<void(const std::string&)> runTool_;
};

class QBoxLayout;

// The argument area of an editor, added to its layout: the label
// "&Arguments:" with the small picture Image1 beside it, the list below.
struct ArgumentArea {
    QLabel* lblArguments;
    QLabel* Image1;
    ArgueList* lstArgue;
};
ArgumentArea AddArgumentArea(QBoxLayout* layout, QWidget* parent, ArgumentList& logic,
                             std::function<void(const std::string&)> RunTool);
