/*
 * Shows the stored procedure form as a fixed-size Qt dialog. The constructor builds and names the
 * controls once. ShowModal copies the form's caption, procedure name, method name and parameter
 * rows into them, runs the dialog, and hands back which button closed it together with the method
 * name as typed. Press records the button before closing, and the loader gives each display a
 * fresh dialog.
 */
#include "AddEditSPDialog.h"

#include "DesignFont.h"
#include "DesignIcons.h"
#include "DesignNames.h"
#include "HeldCommands.h"
#include "ObjectListView.h"
#include "QtText.h"
#include "Twips.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <array>

namespace {

constexpr double FormWidth = 6600;  // twips
constexpr double FormHeight = 5400; // twips

// The parameter list's columns and their widths in twips.
struct Column {
    const char* Header;
    double Width;
};
// Widths are in twips and are converted to pixels when the list is built; the headers appear in
// this order.
constexpr std::array<Column, 4> Columns{{
    {"Parameter Name", 2200},
    {"Direction", 1100},
    {"Nullable", 900},
    {"Data Type", 1500},
}};

// A read-only flat list with fixed columns; because the last section does not stretch, each column
// keeps its designed width.
QTreeWidget* NewParameterList(QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName("lstMain");
    list->setRootIsDecorated(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSortingEnabled(false);
    list->header()->setSectionsMovable(false);
    list->header()->setStretchLastSection(false);
    QStringList headers;
    for (const Column& column : Columns) {
        headers << column.Header;
    }
    list->setHeaderLabels(headers);
    for (int i = 0; i < static_cast<int>(Columns.size()); ++i) {
        list->setColumnWidth(i, TwipsToPixels(Columns[i].Width));
    }
    return list;
}

QLabel* NewLabel(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QPushButton* NewButton(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

frmAddEditSPDialog::frmAddEditSPDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Frame1(new QGroupBox("Stored Procedure Properties", this)),
      lbvSPName(NewLabel("Stored Procedure Name (in Database):", "lbvSPName", Frame1)),
      lblSPName(NewLabel({}, "lblSPName", Frame1)),
      lbvMethodName(NewLabel("Method Name (in COM Object):", "lbvMethodName", Frame1)),
      txtMethodName(new QLineEdit(Frame1)), lblParameters(NewLabel("Parameters", "lblParameters", Frame1)),
      lstMain(NewParameterList(Frame1)), cmdOK(NewButton("&Ok", "cmdOK", this)),
      cmdCancel(NewButton("&Cancel", "cmdCancel", this)),
      cmdAbort(NewButton("Cancel &All", "cmdAbort", this)) {
    setObjectName("frmAddEditSP");
    setWindowTitle("Add Edit Stored Procedure Class");
    setFont(DesignFont("Tahoma", 8.25));
    Frame1->setObjectName("Frame1");
    txtMethodName->setObjectName("txtMethodName");
    cmdOK->setDefault(true);
    // Each button only records which one it is and closes; Cancel and Cancel All both reject, so
    // the caller tells them apart by the answer.
    ConnectCommand(cmdOK, [this] { Press(AddEditSPButton::OK); });
    ConnectCommand(cmdCancel, [this] { Press(AddEditSPButton::Cancel); });
    ConnectCommand(cmdAbort, [this] { Press(AddEditSPButton::CancelAll); });

    auto* frame = new QGridLayout(Frame1);
    frame->addWidget(lbvSPName, 0, 0);
    frame->addWidget(lblSPName, 0, 1);
    frame->addWidget(lbvMethodName, 1, 0);
    frame->addWidget(txtMethodName, 1, 1);
    frame->addWidget(lblParameters, 2, 0, 1, 2);
    frame->addWidget(lstMain, 3, 0, 1, 2);
    frame->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdAbort);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);
    // The size is fixed at the design's twips converted to pixels, and the layout works inside it.
    setFixedSize(TwipsToPixels(FormWidth), TwipsToPixels(FormHeight));
    setTabOrder(txtMethodName, lstMain);
    setTabOrder(lstMain, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    setTabOrder(cmdCancel, cmdAbort);
    PublishDesignNames(this);
}

AddEditSPAnswer frmAddEditSPDialog::ShowModal(const frmAddEditSP& form) {
    setWindowTitle(ToQString(form.Caption));
    lblSPName->setText(ToQString(form.lblSPName));
    txtMethodName->setText(ToQString(form.txtMethodName));
    DisplayParameters(form.lstMain);
    // Edit: OK and Cancel take the places of Cancel and Cancel All.
    cmdAbort->setVisible(!form.EditLayout);
    // The layout is applied now, after Cancel All may have been hidden, so the frame geometry used
    // for centring is current.
    layout()->activate();
    CentreOnScreen();
    txtMethodName->selectAll();
    txtMethodName->setFocus();
    // Esc rejects without calling Press, so the answer must start as Cancel on every show rather
    // than keep an earlier press.
    pressed_ = AddEditSPButton::Cancel; // Esc counts as Cancel
    exec();
    // The method name is returned whichever button was pressed; the caller decides whether to use
    // it.
    return {.Pressed = pressed_, .MethodName = FromQString(txtMethodName->text()).Text};
}

void frmAddEditSPDialog::Press(AddEditSPButton button) {
    pressed_ = button;
    if (button == AddEditSPButton::OK) {
        accept();
    } else {
        reject();
    }
}

// The list is hidden while it is refilled. Each row's key goes in the key role of its first
// column, and an icon key that DesignIcon does not know gives no icon.
void frmAddEditSPDialog::DisplayParameters(const std::vector<SPParameterRow>& rows) {
    lstMain->setVisible(false);
    lstMain->clear();
    for (const SPParameterRow& row : rows) {
        auto* item = new QTreeWidgetItem(lstMain, {ToQString(row.Text), ToQString(row.Direction),
                                                   ToQString(row.Nullable), ToQString(row.DataType)});
        item->setData(0, ObjectListRoles::Key, ToQString(row.Key));
        item->setIcon(0, DesignIcon(row.Icon));
    }
    lstMain->setVisible(true);
}

// Centres the dialog on the screen it is on; with no screen it stays where it is.
void frmAddEditSPDialog::CentreOnScreen() {
    if (const QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

// The owner is captured by value, and each call builds a new dialog owned by the returned pointer.
frmAddEditSP::FormLoader AddEditSPDialogLoader(QWidget* owner) {
    return [owner] { return std::make_unique<frmAddEditSPDialog>(owner); };
}
