/*
 * Shows a built-in member picker as a fixed-size dialog laid out in twips. The name, caption, list
 * name, column heading, icon and OK position come from the picker's layout. The list is filled
 * from the picker's rows with their preselection. On OK, each row's selected state is copied back
 * by position, then the picker's own OK runs and the dialog closes.
 */
#include "BuiltInPickerDialog.h"

#include "DesignFont.h"
#include "DesignIcons.h"
#include "DesignNames.h"
#include "DoubleClickList.h"
#include "HeldCommands.h"
#include "QtText.h"
#include "Twips.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// The shared layout, in twips.
constexpr double FormWidth = 7455;
constexpr double FormHeight = 3420;
constexpr double LabelLeft = 120;
constexpr double LabelTop = 135;
constexpr double ListLeft = 105;
constexpr double ListTop = 390;
constexpr double ListWidth = 7275;
constexpr double ListHeight = 2500;
constexpr double NameColumnWidth = 2540;
// Together, the two columns are wider than the list, and the last column does not stretch, so the
// description column reaches past the list's right edge.
constexpr double DescriptionColumnWidth = 10134;
constexpr double ButtonTop = 2985;
constexpr double ButtonWidth = 990;
constexpr double ButtonHeight = 345;
// Cancel follows OK at a fixed distance, so moving OKLeft moves both buttons.
constexpr double CancelOffset = 1050; // cmdCancel's left edge from cmdOK's

} // namespace

// CustomizeWindowHint with only WindowTitleHint gives a title bar with none of the window's other
// title-bar buttons.
BuiltInPickerDialog::BuiltInPickerDialog(BuiltInPicker& picker, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      lblInst(new QLabel(ToQString(picker.Layout().Instruction), this)),
      lstItems(new DoubleClickList(this, [this] { lstItems_DblClick(); })),
      cmdOK(new QPushButton("&Ok", this)), cmdCancel(new QPushButton("&Cancel", this)), picker_(&picker) {
    const BuiltInPickerLayout& layout = picker.Layout();
    setObjectName(ToQString(layout.FormName));
    setWindowTitle(ToQString(layout.Caption));
    setFont(DesignFont("Tahoma", 8.25));
    setFixedSize(TwipsToPixels(FormWidth), TwipsToPixels(FormHeight));

    lblInst->setObjectName("lblInst");
    lblInst->move(TwipsToPixels(LabelLeft), TwipsToPixels(LabelTop));
    lblInst->adjustSize();

    lstItems->setObjectName(ToQString(layout.ListName));
    PlaceInTwips(lstItems, ListLeft, ListTop, ListWidth, ListHeight);
    FillList();

    cmdOK->setObjectName("cmdOK");
    PlaceInTwips(cmdOK, layout.OKLeft, ButtonTop, ButtonWidth, ButtonHeight);
    // As the default button without auto-default, OK takes Enter from anywhere in the dialog,
    // including from the list.
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(false);
    cmdCancel->setObjectName("cmdCancel");
    PlaceInTwips(cmdCancel, layout.OKLeft + CancelOffset, ButtonTop, ButtonWidth, ButtonHeight);
    cmdCancel->setAutoDefault(false);
    ConnectCommand(cmdOK, [this] { cmdOK_Click(); });
    ConnectCommand(cmdCancel, [this] { reject(); });

    setTabOrder(lstItems, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    lstItems->setFocus();
    PublishDesignNames(this);
}

void BuiltInPickerDialog::FillList() {
    const BuiltInPickerLayout& layout = picker_->Layout();
    lstItems->setColumnCount(2);
    lstItems->setHeaderLabels({ToQString(layout.NameColumn), "Description"});
    lstItems->setColumnWidth(0, TwipsToPixels(NameColumnWidth));
    lstItems->setColumnWidth(1, TwipsToPixels(DescriptionColumnWidth));
    lstItems->header()->setStretchLastSection(false);
    lstItems->header()->setSectionsMovable(false);
    lstItems->setRootIsDecorated(false);
    lstItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Extended selection lets several rows be picked at once, with Shift and Ctrl.
    lstItems->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstItems->setSortingEnabled(false);
    const QIcon icon = DesignIcon(std::string(layout.Icon));
    for (const BuiltInRow& row : picker_->Rows()) {
        auto* item = new QTreeWidgetItem(lstItems, {ToQString(row.Text), ToQString(row.Description)});
        item->setIcon(0, icon);
        // Rows the picker marks as selected open already selected.
        item->setSelected(row.Selected);
    }
}

void BuiltInPickerDialog::cmdOK_Click() {
    // Row i of the list is taken as row i of the picker, which holds because FillList added the
    // rows in the picker's order and sorting is off.
    for (int i = 0; i < lstItems->topLevelItemCount(); ++i) {
        picker_->SetSelected(static_cast<std::size_t>(i), lstItems->topLevelItem(i)->isSelected());
    }
    // The picker's OK runs only after every row's selection has been written back to it.
    picker_->cmdOK_Click();
    accept();
}

void BuiltInPickerDialog::lstItems_DblClick() {
    if (!lstItems->selectedItems().isEmpty()) {
        // Going through click() sends the press through the same connection as a real click on OK.
        cmdOK->click();
    }
}
