/*
 * Builds and runs the dialog for picking stored procedures. The constructor lays out the text, the
 * list and Ok/Cancel at a fixed size given in twips. ShowModal fills the list for multiple
 * selection and runs exec. It then returns whether the person cancelled and the keys of the
 * selected items, in list order. The button handlers set cancelled_ before closing the dialog, and
 * ShowModal reads it after exec returns.
 */
#include "PickSPDialog.h"

#include "DesignFont.h"
#include "DesignNames.h"
#include "DoubleClickList.h"
#include "HeldCommands.h"
#include "ObjectListView.h"
#include "Twips.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr double FormWidth = 4800;   // twips
constexpr double FormHeight = 5400;  // twips
constexpr double ColumnMargin = 350; // twips between the column and the list's edge

} // namespace

// CustomizeWindowHint with only WindowTitleHint gives a title bar with no close or system-menu
// buttons.
frmPickSPDialog::frmPickSPDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      lblInfo(new QLabel("Select the Stored Procedures you want to add as methods.", this)),
      lstSPs(new DoubleClickList(this, [this] { lstSPs_DblClick(); })), cmdOK(new QPushButton("&Ok", this)),
      cmdCancel(new QPushButton("&Cancel", this)) {
    setObjectName("frmPickSP");
    setWindowTitle("Choose Stored Procedures");
    setFont(DesignFont("Tahoma", 8.25));
    lblInfo->setObjectName("lblInfo");
    lblInfo->setWordWrap(true);
    lstSPs->setObjectName("lstSPs");
    cmdOK->setObjectName("cmdOK");
    cmdCancel->setObjectName("cmdCancel");
    cmdOK->setDefault(true);
    ConnectCommand(cmdOK, [this] { cmdOK_Click(); });
    ConnectCommand(cmdCancel, [this] { cmdCancel_Click(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblInfo);
    layout->addWidget(lstSPs);
    layout->addLayout(buttons);
    // The size is fixed before activate so the list gets its final geometry; ShowModal reads the
    // list's width from it.
    setFixedSize(TwipsToPixels(FormWidth), TwipsToPixels(FormHeight));
    layout->activate();
    setTabOrder(lstSPs, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    PublishDesignNames(this);
}

PickSPAnswer frmPickSPDialog::ShowModal(const ObjectList& procedures) {
    ShowObjectList(procedures, lstSPs);
    lstSPs->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The column is the list's width less 350 twips; a list 4000 twips wide gets a 3650-twip
    // column.
    lstSPs->setColumnWidth(0, TwipsToPixels(PixelsToTwips(lstSPs->width()) - ColumnMargin));
    lstSPs->setFocus();
    cancelled_ = true; // Esc and closing count as Cancel
    exec();
    // Selected keys are collected even after a cancel, so the caller must check Cancelled.
    PickSPAnswer answer{.Cancelled = cancelled_};
    for (int i = 0; i < lstSPs->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lstSPs->topLevelItem(i);
        if (item->isSelected()) {
            answer.SelectedKeys.push_back(ItemKey(item));
        }
    }
    return answer;
}

void frmPickSPDialog::cmdOK_Click() {
    cancelled_ = false;
    accept();
}

void frmPickSPDialog::cmdCancel_Click() {
    cancelled_ = true;
    reject();
}

// A double click confirms only when something is selected; click() emits the button's click, so
// cmdOK's connected handler runs.
void frmPickSPDialog::lstSPs_DblClick() {
    if (!lstSPs->selectedItems().isEmpty()) {
        cmdOK->click();
    }
}

// Each call of the loader makes a new dialog, owned by the returned unique_ptr.
frmPickSP::FormLoader PickSPDialogLoader(QWidget* owner) {
    return [owner] { return std::make_unique<frmPickSPDialog>(owner); };
}
