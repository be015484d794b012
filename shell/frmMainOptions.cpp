/*
 * Wires Tools > Options to the main window. FillOptionsPart stores a callback that builds and
 * shows a new options dialog on each call. OptionsWindow gives that dialog lambdas that read and
 * change the preview list's font and background colour, refill the data-source lists, redraw the
 * selected node and show warnings. The lambdas capture this, so the dialog must not outlive the
 * window.
 */
#include "DesignFont.h"
#include "OleColor.h"
#include "OptionsDialog.h"
#include "frmMain.h"

#include <QTreeWidget>

// Tools > Options: the program options dialog, loaded afresh for each call,
// on the main window's preview, lists and tree.
void frmMain::FillOptionsPart() {
    Parts.frmOptions = [this] {
        // The pickers are local and last only until Show returns.
        QtOptionsPickers pickers(this);
        frmOptions(*context_, *settings_, OptionsWindow(), pickers, OptionsDialogLoader(this)).Show();
    };
}

OptionsMainWindow frmMain::OptionsWindow() {
    return {
        .PreviewBackColor =
            [this] { return static_cast<OleColor>(ToOleColor(lstPreview->palette().color(QPalette::Base))); },
        .PreviewListFont = [this] { return FromQFont(lstPreview->font()); },
        .SetPreviewFont = [this](const PreviewFont& font) { lstPreview->setFont(ToQFont(font)); },
        .SetPreviewBackColor =
            [this](OleColor colour) {
                // palette() yields a copy, so the change takes effect only through the setPalette
                // call below.
                QPalette palette = lstPreview->palette();
                // The getter above reads the same Base role, so a colour set here reads back
                // unchanged.
                palette.setColor(QPalette::Base, FromOleColor(static_cast<std::uint32_t>(colour)));
                lstPreview->setPalette(palette);
            },
        .DisplayDataSourceTables = [this] { RefillOpenDataSource(); },
        .RenderSelectedNode = [this] { treMain_NodeClick(treMain->currentItem()); },
        .DisplayWarning = [this](const std::string& WarningText,
                                 long WarningNumber) { Parts.frmWarning(WarningText, WarningNumber); }};
}
