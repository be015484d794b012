#pragma once

#include "SettingsLayout.h"
#include "SettingsStore.h"

#include <functional>
#include <string>

class PaneSplitter;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QTabWidget;
class QTreeWidget;
class QWidget;

// Which of the optional panes exist at the moment.
struct PaneManagement {
    bool pmDatasourceVisible = false;
    bool pmPreviewVisible = false;
    bool pmNavigatorVisible = false;
};

// The main window's controls and services that the pane procedures use.
struct PaneWindow {
    QWidget* Window;
    PaneSplitter* Splitter;
    QTreeWidget* treMain;
    QTabWidget* tabDatasource;
    QTreeWidget* lstTables;
    QTreeWidget* lstSPs;
    QTreeWidget* lstPreview;
    QFrame* fraNavigator;
    QComboBox* cmbNavigate;
    QLabel* imgMouse;
    // The tool of band popView with the name.
    std::function<QAction*(const std::string& name)> PopViewTool;
    // The tree's node click for its selected node.
    std::function<void()> NodeClick;
    // Fills the data-source lists from the program's connection.
    std::function<void()> DisplayDataSourceTables;
};

// The width of the navigator combo in a Navigator pane of the width (twips).
double NavigatorComboWidth(double paneWidth);

// The main window's panes: the three View toggles, the size rules when a
// pane border moves or the window resizes, the restore of the saved layout
// at start and the layout written at close. Sizes are in twips.
class PaneLayout {
public:
    PaneLayout(PaneWindow window, PaneManagement& flags, SettingsStore& settings);

    // The toggles hide the pane when the tool they are given carries the
    // check mark and show it otherwise.
    void ViewDataSourceTables(QAction* tool);
    void ViewNavigator(QAction* tool);
    void ViewPreviewPane(QAction* tool);

    void Splitter_PaneResized();
    void Form_Resize();
    void RestorePaneLayout();
    void ShowDesignLayout();
    // The pane values of the Window section, written when the window closes.
    void WriteLayout();

    // Fits the list of the data-source tab on show into the tab control.
    void FitActiveList();
    // The preview's one column as wide as the list.
    void ColumnRule();

private:
    void HideDataSource(QAction* tool);
    void ShowDataSource(QAction* tool);
    void HidePreview(QAction* tool);
    void ShowPreview(QAction* tool);
    void ComboWidthRule();
    void RefreshSelection();
    double WindowWidth() const;
    // A saved width: the stored number, else (empty or no number) the fallback.
    double ReadWidth(const SettingsLayout::Setting& setting, const std::function<double()>& fallback);

    PaneWindow w_;
    PaneManagement* flags_;
    SettingsStore* settings_;
};
