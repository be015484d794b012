/*
 * Qt form for the transaction logging table options. It shows two wrapped explanations, each
 * beside a button that hands its click to the logic, a coloured warning, and a Close button that
 * rejects. ShowModal attaches the logic only for the modal run. ShowLoggingTable builds the logic
 * from a table name and a connection text, then shows it.
 */
#include "LoggingTableDialog.h"

#include "DesignFont.h"
#include "DesignNames.h"
#include "HeldCommands.h"
#include "OleColor.h"
#include "Twips.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// The dialog's fixed width; its height is derived from this width in the constructor.
constexpr double FormWidth = 6480;   // twips
constexpr double ButtonWidth = 1695; // twips
constexpr std::uint32_t DarkRed = 0x000000C0;

// Wrapped and aligned top-left, so long text breaks inside the grid's first column and lines up
// with the top of its button.
QLabel* WrappedLabel(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Every button gets the same fixed width, which keeps the button column even.
QPushButton* Button(const char* name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFixedWidth(TwipsToPixels(ButtonWidth));
    return button;
}

} // namespace

frmLoggingTableDialog::frmLoggingTableDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      lblCreateNow(
          WrappedLabel("lblCreateNow",
                       "If you would like to have the Transaction Logging table created for you on the "
                       "database that you have defined, please click the 'Create Table Now' button.",
                       this)),
      cmdCreateNow(Button("cmdCreateNow", "Create Table Now", this)),
      lblCreateSQL(
          WrappedLabel("lblCreateSQL",
                       "If you would like to have a SQL Script created for you so you can install the "
                       "table yourself, click the 'Save SQL Script' button.",
                       this)),
      cmdCreateSQL(Button("cmdCreateSQL", "Save SQL Script...", this)),
      lblWarning(WrappedLabel("lblWarning",
                              "If you do not create the table prior to executing transactions, then the "
                              "Corvellan Merivane will NOT log those transactions.",
                              this)),
      cmdCancel(Button("cmdCancel", "&Close", this)) {
    setObjectName("frmLoggingTable");
    setWindowTitle("Transaction Logging Table Options");
    setFont(DesignFont("Tahoma", 8.25));
    // Only the warning's window text colour changes; the rest of its palette is kept.
    QPalette palette = lblWarning->palette();
    palette.setColor(QPalette::WindowText, FromOleColor(DarkRed));
    lblWarning->setPalette(palette);

    // Labels sit in column 0, the only column that stretches. Buttons sit top-aligned in column 1,
    // the warning spans both columns, and Close sits beneath the buttons.
    auto* layout = new QGridLayout(this);
    layout->setVerticalSpacing(TwipsToPixels(180));
    layout->addWidget(lblCreateNow, 0, 0);
    layout->addWidget(cmdCreateNow, 0, 1, Qt::AlignTop);
    layout->addWidget(lblCreateSQL, 1, 0);
    layout->addWidget(cmdCreateSQL, 1, 1, Qt::AlignTop);
    layout->addWidget(lblWarning, 2, 0, 1, 2);
    layout->addWidget(cmdCancel, 3, 1);
    layout->setColumnStretch(0, 1);

    ConnectCommand(cmdCreateNow, [this] { logic_->cmdCreateNow_Click(); });
    ConnectCommand(cmdCreateSQL, [this] { logic_->cmdCreateSQL_Click(); });
    // Esc rejects the dialog, as "Close" does.
    ConnectCommand(cmdCancel, [this] { reject(); });
    // The height is what the grid needs at the fixed width, so it grows when the wrapped labels
    // take more lines.
    setFixedSize(TwipsToPixels(FormWidth), heightForWidth(TwipsToPixels(FormWidth)));
    PublishDesignNames(this);
}

void frmLoggingTableDialog::ShowModal(frmLoggingTable& logic) {
    logic_ = &logic;
    cmdCreateNow->setFocus();
    exec();
    // Cleared after exec, so the dialog holds no pointer to the logic once the run ends.
    logic_ = nullptr;
}

frmLoggingTable::FormLoader LoggingTableDialogLoader(QWidget* owner) {
    return [owner] { return std::make_unique<frmLoggingTableDialog>(owner); };
}

void ShowLoggingTable(ProgramContext& context, QWidget* owner, const std::string& TableName,
                      const std::string& DBConnection) {
    // The loader makes a new dialog for this showing. The two texts are set on the logic before
    // Show.
    frmLoggingTable dialog(context, LoggingTableDialogLoader(owner));
    dialog.txtTableName = TableName;
    dialog.txtDBConnection = DBConnection;
    dialog.Show();
}
