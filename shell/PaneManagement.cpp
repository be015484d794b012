/*
 * Drives the main window's splitter panes from the View tools, from resize events and from the
 * saved Window settings. PaneLayout holds the window's controls, the shared PaneManagement flags
 * and the settings store. The toggles add or remove splitter panes, move controls in and out of
 * them and keep the flags in step. The size rules and the restore read those flags, and they also
 * check FindPane where a pane may be missing. Most splitter and settings steps run inside Skip, so
 * one failing step lets the rest continue, and Yield lets pending events run before a list is
 * fitted to its tab.
 */
#include "PaneManagement.h"

#include "FitListInTab.h"
#include "PaneSplitter.h"
#include "Twips.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QTabWidget>
#include <QTreeWidget>
#include <exception>

namespace {

namespace W = SettingsLayout::Window;

// Least widths and fixed sizes in twips; MainLeast and DatasourceLeast are the floors the resize
// rule enforces.
constexpr double MainLeast = 200;
constexpr double DatasourceLeast = 200;
constexpr double NavigatorHeight = 390;
constexpr double PreviewBaseWidth = 400;
constexpr double ImageMargin = 200;

// One step of a stretch in which a failing step is skipped; false when it failed.
template <typename Step> bool Skip(Step&& step) {
    // Only std::exception is caught; anything else still leaves the caller.
    try {
        step();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// One pass of the event loop.
void Yield() {
    // Lets pending layout and resize events run, so the sizes read next are current.
    QCoreApplication::processEvents();
}

} // namespace

double NavigatorComboWidth(double paneWidth) {
    // Fifty twips narrower than the pane, never under 200: a pane of 1000 gives 950, and a pane of
    // 220 gives 200.
    return paneWidth - 50 > 200 ? paneWidth - 50 : 200;
}

PaneLayout::PaneLayout(PaneWindow window, PaneManagement& flags, SettingsStore& settings)
    : w_(std::move(window)), flags_(&flags), settings_(&settings) {}

double PaneLayout::WindowWidth() const {
    // The window's pixel width in the splitter's unit, twips.
    return PixelsToTwips(w_.Window->width());
}

double PaneLayout::ReadWidth(const SettingsLayout::Setting& setting,
                             const std::function<double()>& fallback) {
    const std::string text = SettingsLayout::Read(*settings_, setting);
    if (text.empty()) {
        return fallback();
    }
    const auto number = SettingsLayout::ParseNumber(text);
    // The number is narrowed to float before it widens back to double, so a stored width keeps
    // only single precision.
    return number ? static_cast<float>(*number) : fallback();
}

// --- Common rules --------------------------------------------------------------

void PaneLayout::FitActiveList() {
    // Activating the layout first makes the tab's geometry current before a list is measured; only
    // tabs 0 and 2 are fitted, and tab 1 is left as it is.
    w_.Window->layout()->activate();
    if (w_.tabDatasource->currentIndex() == 0) {
        Globals::FitListInTab(w_.lstTables, w_.tabDatasource);
    } else if (w_.tabDatasource->currentIndex() == 2) {
        Globals::FitListInTab(w_.lstSPs, w_.tabDatasource);
    }
}

void PaneLayout::ColumnRule() {
    // The viewport width leaves out the frame and any scroll bar, so the column fills the visible
    // area.
    w_.lstPreview->setColumnWidth(0, w_.lstPreview->viewport()->width());
}

void PaneLayout::ComboWidthRule() {
    // Placed 30 twips from the top, with the height the combo asks for.
    const double width = NavigatorComboWidth(w_.Splitter->PaneWidth("Navigator"));
    w_.cmbNavigate->setGeometry(0, TwipsToPixels(30), TwipsToPixels(width),
                                w_.cmbNavigate->sizeHint().height());
}

void PaneLayout::RefreshSelection() {
    // The tree's click handler runs for the selected node before the splitter redraws.
    w_.NodeClick();
    w_.Splitter->Refresh();
}

// --- Toggles --------------------------------------------------------------------

void PaneLayout::ViewDataSourceTables(QAction* tool) {
    if (tool->isChecked()) {
        HideDataSource(tool);
    } else {
        ShowDataSource(tool);
    }
}

void PaneLayout::HideDataSource(QAction* tool) {
    PaneSplitter& s = *w_.Splitter;
    // The display flag and the current width are saved before the pane is removed, while PaneWidth
    // can still read it.
    Skip([&] { SettingsLayout::Write(*settings_, W::DisplayDatasource, "False"); });
    Skip([&] {
        SettingsLayout::Write(*settings_, W::DatasourceWidth,
                              SettingsLayout::NumberText(s.PaneWidth("Datasource")));
    });
    w_.tabDatasource->hide();
    Skip([&] { s.SetControl("Datasource", nullptr); });
    Skip([&] { s.RemovePane("Datasource"); });
    // The flag is cleared even when removal failed; the size rules also test FindPane.
    flags_->pmDatasourceVisible = false;
    tool->setChecked(false);
    Skip([&] { RefreshSelection(); });
}

void PaneLayout::ShowDataSource(QAction* tool) {
    PaneSplitter& s = *w_.Splitter;
    w_.treMain->hide();
    w_.tabDatasource->hide();
    bool failed = !Skip([&] { s.SetControl("Main", nullptr); });
    // Written as !Skip(...) || failed, so the AddPane step still runs after SetControl fails.
    failed = !Skip([&] { s.AddPane("Datasource", "Main", PaneSplitter::Right); }) || failed;
    // With the preview shown, either failure narrows the preview to half the window (4500 of 9000
    // twips, for example) and tries the add once more.
    if (failed && flags_->pmPreviewVisible) {
        Skip([&] { s.SetPaneWidth("Preview", WindowWidth() / 2); });
        Skip([&] { s.AddPane("Datasource", "Main", PaneSplitter::Right); });
    }
    flags_->pmDatasourceVisible = true;
    Skip([&] { s.SetControl("Main", w_.treMain); });
    Skip([&] { s.SetControl("Datasource", w_.tabDatasource); });
    // Next to a shown preview the pane takes its base width; alone, it takes the saved width or
    // keeps its current one.
    if (flags_->pmPreviewVisible) {
        Skip([&] { s.SetPaneWidth("Datasource", s.BaseWidth("Datasource")); });
    } else {
        Skip([&] {
            s.SetPaneWidth("Datasource",
                           ReadWidth(W::DatasourceWidth, [&] { return s.PaneWidth("Datasource"); }));
        });
    }
    // The event pass comes before FitActiveList, so the list is fitted to the tab's new size.
    Yield();
    FitActiveList();
    w_.treMain->show();
    w_.tabDatasource->show();
    tool->setChecked(true);
    RefreshSelection();
}

void PaneLayout::ViewNavigator(QAction* tool) {
    PaneSplitter& s = *w_.Splitter;
    // None of the steps in this toggle run inside Skip, so an exception from the splitter leaves
    // the method.
    if (tool->isChecked()) {
        // Hiding the Navigator writes no settings.
        w_.fraNavigator->hide();
        s.SetControl("Navigator", nullptr);
        s.RemovePane("Navigator");
        flags_->pmNavigatorVisible = false;
        tool->setChecked(false);
        RefreshSelection();
        return;
    }
    // Main and Preview are emptied while the Navigator pane is added above Preview, then they get
    // their controls back.
    w_.lstPreview->hide();
    w_.treMain->hide();
    s.SetControl("Main", nullptr);
    s.SetControl("Preview", nullptr);
    s.AddPane("Navigator", "Preview", PaneSplitter::Above);
    flags_->pmNavigatorVisible = true;
    s.SetControl("Main", w_.treMain);
    s.SetControl("Preview", w_.lstPreview);
    s.SetControl("Navigator", w_.fraNavigator);
    ColumnRule();
    w_.treMain->show();
    w_.lstPreview->show();
    w_.fraNavigator->show();
    s.SetPaneWidth("Preview", ReadWidth(W::PreviewWidth, [&] { return s.PaneWidth("Preview"); }));
    // The Navigator keeps a fixed 390-twip height, locked against border drags.
    s.SetPaneHeight("Navigator", NavigatorHeight);
    s.SetHeightLock("Navigator", true);
    ComboWidthRule();
    tool->setChecked(true);
    RefreshSelection();
}

void PaneLayout::ViewPreviewPane(QAction* tool) {
    if (tool->isChecked()) {
        HidePreview(tool);
    } else {
        ShowPreview(tool);
    }
}

void PaneLayout::HidePreview(QAction* tool) {
    PaneSplitter& s = *w_.Splitter;
    Skip([&] { SettingsLayout::Write(*settings_, W::DisplayPreview, "False"); });
    Skip([&] {
        SettingsLayout::Write(*settings_, W::PreviewWidth,
                              SettingsLayout::NumberText(s.PaneWidth("Preview")));
    });
    w_.lstPreview->hide();
    w_.fraNavigator->hide();
    Skip([&] { s.SetControl("Preview", nullptr); });
    // The Navigator sits above the preview, so its tool is unchecked and disabled and its pane is
    // removed first.
    if (QAction* navigator = w_.PopViewTool("ViewNavigator")) {
        navigator->setChecked(false);
        navigator->setEnabled(false);
    }
    if (flags_->pmNavigatorVisible) {
        Skip([&] { s.SetControl("Navigator", nullptr); });
        Skip([&] { s.RemovePane("Navigator"); });
        flags_->pmNavigatorVisible = false;
    }
    // Preview is removed only after the Navigator pane that was added above it.
    Skip([&] { s.RemovePane("Preview"); });
    flags_->pmPreviewVisible = false;
    if (flags_->pmDatasourceVisible) {
        Yield();
        Skip([&] { FitActiveList(); });
    }
    tool->setChecked(false);
    Skip([&] { RefreshSelection(); });
}

void PaneLayout::ShowPreview(QAction* tool) {
    PaneSplitter& s = *w_.Splitter;
    w_.lstPreview->hide();
    w_.treMain->hide();
    s.SetControl("Main", nullptr);
    // The new pane goes to the right of Datasource when that pane is shown, else to the right of
    // Main; Datasource's control is detached meanwhile and reattached below.
    if (flags_->pmDatasourceVisible) {
        Skip([&] { s.SetControl("Datasource", nullptr); });
        Skip([&] { s.AddPane("Preview", "Datasource", PaneSplitter::Right); });
    } else {
        Skip([&] { s.AddPane("Preview", "Main", PaneSplitter::Right); });
    }
    Skip([&] { s.SetBaseWidth("Preview", PreviewBaseWidth); });
    flags_->pmPreviewVisible = true;
    // Showing the preview only re-enables the Navigator tool; the Navigator pane stays hidden
    // until it is toggled.
    if (QAction* navigator = w_.PopViewTool("ViewNavigator")) {
        navigator->setEnabled(true);
    }
    Skip([&] { s.SetControl("Main", w_.treMain); });
    Skip([&] { s.SetControl("Preview", w_.lstPreview); });
    w_.treMain->show();
    w_.lstPreview->show();
    tool->setChecked(true);
    ColumnRule();
    Skip([&] {
        s.SetPaneWidth("Preview", ReadWidth(W::PreviewWidth, [&] { return s.PaneWidth("Preview"); }));
    });
    if (flags_->pmDatasourceVisible) {
        Skip([&] { s.SetControl("Datasource", w_.tabDatasource); });
        Yield();
        Skip([&] { FitActiveList(); });
    }
    Skip([&] { RefreshSelection(); });
}

// --- Size rules -------------------------------------------------------------------

// A pane whose flag is set but that could not be added is passed over.
void PaneLayout::Splitter_PaneResized() {
    PaneSplitter& s = *w_.Splitter;
    if (s.FindPane("Main") != nullptr && s.PaneWidth("Main") < MainLeast) {
        s.SetPaneWidth("Main", MainLeast);
    }
    if (flags_->pmPreviewVisible && s.FindPane("Preview") != nullptr) {
        // Every border move saves the preview width, so the last size is kept even without a
        // normal close.
        SettingsLayout::Write(*settings_, W::PreviewWidth,
                              SettingsLayout::NumberText(s.PaneWidth("Preview")));
        ColumnRule();
    }
    if (flags_->pmNavigatorVisible && s.FindPane("Navigator") != nullptr) {
        ComboWidthRule();
    }
    if (flags_->pmDatasourceVisible && s.FindPane("Datasource") != nullptr) {
        // The test subtracts 50 twips: a width of 240 gives 190, which is under 200, so the pane
        // is set to 200; a width of 250 stays.
        if (s.PaneWidth("Datasource") - 50 < DatasourceLeast) {
            s.SetPaneWidth("Datasource", DatasourceLeast);
        }
        Yield();
        FitActiveList();
    }
}

void PaneLayout::Form_Resize() {
    const int margin = TwipsToPixels(ImageMargin);
    // The mouse image keeps its height and stays 200 twips, converted to pixels, in from the
    // window's right edge.
    w_.imgMouse->move(w_.Window->width() - w_.imgMouse->width() - margin, w_.imgMouse->y());
    ColumnRule();
    if (flags_->pmDatasourceVisible) {
        FitActiveList();
    }
    if (flags_->pmNavigatorVisible && w_.Splitter->FindPane("Navigator") != nullptr) {
        ComboWidthRule();
    }
}

// --- Saved layout -------------------------------------------------------------------

void PaneLayout::RestorePaneLayout() {
    PaneSplitter& s = *w_.Splitter;
    // An empty value or "True" keeps the pane; any other text hides it through its own toggle,
    // which hides only while the tool is checked.
    if (const std::string shown = SettingsLayout::Read(*settings_, W::DisplayPreview);
        !shown.empty() && shown != "True") {
        Skip([&] { ViewPreviewPane(w_.PopViewTool("ViewPreviewPane")); });
    } else {
        Skip([&] {
            // With no saved width the preview takes 60% of the window, for example 5400 of 9000
            // twips.
            s.SetPaneWidth("Preview", ReadWidth(W::PreviewWidth, [&] { return WindowWidth() * 0.6; }));
        });
    }
    if (const std::string shown = SettingsLayout::Read(*settings_, W::DisplayDatasource);
        !shown.empty() && shown != "True") {
        Skip([&] { ViewDataSourceTables(w_.PopViewTool("ViewDataSourceTables")); });
    } else {
        // Without a saved width, Datasource takes its base width.
        Skip([&] {
            s.SetPaneWidth("Datasource",
                           ReadWidth(W::DatasourceWidth, [&] { return s.BaseWidth("Datasource"); }));
        });
    }
    // A hidden pane's lists are filled too, for the time it is shown again.
    Skip([&] { w_.DisplayDataSourceTables(); });
    if (flags_->pmNavigatorVisible) {
        Skip([&] { ComboWidthRule(); });
    }
    // Set again after the lists are filled, this time falling back to the pane's current width.
    if (flags_->pmDatasourceVisible) {
        Skip([&] {
            s.SetPaneWidth("Datasource",
                           ReadWidth(W::DatasourceWidth, [&] { return s.PaneWidth("Datasource"); }));
        });
    }
    if (flags_->pmNavigatorVisible) {
        Skip([&] { ComboWidthRule(); });
    }
    Skip([&] { ColumnRule(); });
}

// After a recovery the panes stand as designed, sized and filled as at a
// normal start.
void PaneLayout::ShowDesignLayout() {
    // FitActiveList runs outside Skip, so its failure leaves this method before the lists are
    // filled.
    FitActiveList();
    Skip([&] { w_.DisplayDataSourceTables(); });
    Skip([&] { ComboWidthRule(); });
    Skip([&] { ColumnRule(); });
}

// Each value by itself: a pane that could not be added does not keep the
// others from being written.
void PaneLayout::WriteLayout() {
    using SettingsLayout::NumberText;
    using SettingsLayout::Write;
    PaneSplitter& s = *w_.Splitter;
    const auto writePane = [&](bool shown, const QString& pane, const SettingsLayout::Setting& display,
                               const SettingsLayout::Setting& width, const SettingsLayout::Setting& left) {
        Skip([&] { Write(*settings_, display, shown ? "True" : "False"); });
        // A hidden pane stores the splitter's whole width as its width and no left position.
        Skip([&] { Write(*settings_, width, NumberText(shown ? s.PaneWidth(pane) : s.Width())); });
        if (shown) {
            Skip([&] { Write(*settings_, left, NumberText(s.PaneLeft(pane))); });
        }
    };
    // Preview is written before Datasource; the Navigator has no saved values here.
    writePane(flags_->pmPreviewVisible, "Preview", W::DisplayPreview, W::PreviewWidth, W::PreviewLeft);
    writePane(flags_->pmDatasourceVisible, "Datasource", W::DisplayDatasource, W::DatasourceWidth,
              W::DatasourceLeft);
}
