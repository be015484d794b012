/*
 * Shows the data-source connection logic as a Qt dialog with a provider combo and three pages:
 * ODBC, Jet and SQL Server. Their controls carry indexed names such as txtUID_2, so the logic can
 * ask for focus by name. The logic owns every value: each user event goes through Handle, which
 * copies the widgets into the logic's fields, runs the logic's handler, draws the resulting state
 * back and moves the focus. ShowModal attaches the logic only for the time of the dialog, and
 * rendering_ keeps signals raised while drawing from reaching the logic.
 */
#include "ODBCLogonDialog.h"

#include "DesignFont.h"
#include "DesignIcons.h"
#include "DesignNames.h"
#include "HeldCommands.h"
#include "QtText.h"
#include "Twips.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr double FormWidth = 5475;  // twips
constexpr double FormHeight = 5940; // twips

// A box that selects its whole text when it gets the focus, also by a click.
class SelectingLineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    // The selection is deferred to the next turn of the event loop; otherwise a mouse click would
    // place the cursor after focus arrives and undo it.
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        QTimer::singleShot(0, this, &QLineEdit::selectAll);
    }
};

// "txtUID" with 2 gives "txtUID_2".
QString Indexed(const char* name, int index) {
    return QString("%1_%2").arg(name).arg(index);
}

// Widgets are made without a parent and get one when a layout puts them in place.
template <typename Widget, typename... Args> Widget* Named(const QString& name, Args&&... args) {
    auto* widget = new Widget(std::forward<Args>(args)...);
    widget->setObjectName(name);
    return widget;
}

// Every box but the database passwords selects its text on focus.
QLineEdit* TextBox(const char* name, int index, bool password = false) {
    // Only the name decides: the two database password boxes stay plain line edits, while the
    // other password boxes still select on focus.
    const bool selects = std::string_view(name) != "txtDBPassword";
    QLineEdit* box =
        selects ? Named<SelectingLineEdit>(Indexed(name, index)) : Named<QLineEdit>(Indexed(name, index));
    if (password) {
        box->setEchoMode(QLineEdit::Password);
    }
    return box;
}

QLabel* Label(const QString& name, const QString& caption, QWidget* buddy) {
    auto* label = Named<QLabel>(name, caption);
    label->setBuddy(buddy);
    return label;
}

// Clearing and refilling fires the combo's change signal, which Handle ignores while rendering. A
// list with no selection gives index -1, so no entry shows as chosen.
void Fill(QComboBox* combo, const ChoiceList& list,
          const std::function<std::string(const ListEntry&)>& image) {
    combo->clear();
    for (const ListEntry& entry : list.Entries) {
        combo->addItem(DesignIcon(image(entry)), ToQString(entry.Text));
    }
    combo->setCurrentIndex(list.Selected ? static_cast<int>(*list.Selected) : -1);
}

// Index -1 is read back as no selection, so Fill and this function round-trip.
void ReadSelection(const QComboBox* combo, ChoiceList& list) {
    const int index = combo->currentIndex();
    list.Selected = index >= 0 ? std::optional<std::size_t>(index) : std::nullopt;
}

std::string Text(const QLineEdit* box) {
    return FromQString(box->text()).Text;
}

// Render runs after every event, so setting the text only when it differs keeps the cursor and
// selection of a box the user is typing in.
void Show(QLineEdit* box, const std::string& text) {
    if (Text(box) != text) {
        box->setText(ToQString(text));
    }
}

// The pages hold more than Qt's default spacing lets fit in the designed size.
template <typename Layout> Layout* Compact(Layout* layout) {
    layout->setContentsMargins(6, 3, 6, 3);
    layout->setSpacing(3);
    return layout;
}

// A frame that only groups its controls, without a border of its own.
QGroupBox* PageFrame(int page) {
    // The style sheet names this frame's own object name, so nested group boxes keep their
    // borders.
    auto* frame = Named<QGroupBox>(Indexed("fraConnect", page));
    frame->setFlat(true);
    frame->setStyleSheet(QString("QGroupBox#%1 { border: none; margin-top: 0px; }").arg(frame->objectName()));
    return frame;
}

// The tab captions, which differ from the provider list's texts.
const char* const TabCaptions[] = {"Microsoft OLE DB Provider for ODBC", "OLE DB Provider for Microsoft Jet",
                                   "Microsoft OLE DB Provider for SQL Server"};

} // namespace

// The pages are added in page order 0 to 2 because Render and RenderLists address tabs and
// controls by that number.
frmODBCLogonDialog::frmODBCLogonDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      cmbProviders(Named<QComboBox>("cmbProviders")), tabMain(Named<QTabWidget>("tabMain")) {
    setObjectName("frmODBCLogon");
    setWindowTitle("Connect to Datasource");
    setFont(DesignFont("Tahoma", 8.25));
    lblSource = Label("lblSource", "&Source:", cmbProviders);
    // The ODBC page's database password box has index 1 and the Jet page's has index 0, unlike the
    // page numbers. It is made here because the ODBC login frame takes it, and Collect and Render
    // copy both boxes.
    txtDBPassword[1] = TextBox("txtDBPassword", 1, true);
    tabMain->addTab(ServerPage(ConnectionPages::ODBC, 0, "Login Information:", txtDBPassword[1]),
                    TabCaptions[0]);
    tabMain->addTab(JetPage(), TabCaptions[1]);
    tabMain->addTab(ServerPage(ConnectionPages::SQLServer, 1, "Login Information (Optional):", nullptr),
                    TabCaptions[2]);
    cmdOK = Named<QPushButton>("cmdOK", "&Ok");
    cmdCancel = Named<QPushButton>("cmdCancel", "&Cancel");
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);

    auto* source = new QHBoxLayout;
    source->addWidget(lblSource);
    source->addWidget(cmbProviders, 1);
    // Sizing to contents makes the combo's size hint cover its longest entry, which FitProviders
    // reads.
    cmbProviders->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(source);
    layout->addWidget(tabMain, 1);
    layout->addLayout(buttons);
    setFixedSize(TwipsToPixels(FormWidth), TwipsToPixels(FormHeight));
    // Handlers are connected only after every page exists, since they reach into the control
    // arrays by page.
    ConnectHandlers();
    PublishDesignNames(this);
}

// The button group is exclusive, so checking one way unchecks the other; the DSN way starts
// checked.
QWidget* frmODBCLogonDialog::ConnectionWay(int page) {
    optUseDSN[page] =
        Named<QRadioButton>(Indexed("optUseDSN", page), "Connect Using &Data Source Name (DSN)");
    optDSNLess[page] = Named<QRadioButton>(Indexed("optDSNLess", page), "Connect Using DSN-&Less Connection");
    auto* group = new QButtonGroup(this);
    group->addButton(optUseDSN[page]);
    group->addButton(optDSNLess[page]);
    optUseDSN[page]->setChecked(true);
    auto* way = new QWidget;
    auto* layout = new QVBoxLayout(way);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(optUseDSN[page]);
    layout->addWidget(optDSNLess[page]);
    return way;
}

// The data source name and, in the same place, the driver list.
static QGroupBox* DsnFrame(int page, std::array<QLabel*, 3>& lblDSN, std::array<QComboBox*, 3>& cmbDSN,
                           std::array<QLabel*, 3>& lblDrivers, std::array<QComboBox*, 3>& cmbDrivers,
                           QLabel* lblServer, QLineEdit* txtServer) {
    auto* frame = Named<QGroupBox>(Indexed("fraDSN", page), "Connection Information:");
    cmbDSN[page] = Named<QComboBox>(Indexed("cmbDSN", page));
    cmbDrivers[page] = Named<QComboBox>(Indexed("cmbDrivers", page));
    lblDSN[page] = Label(Indexed("lblDSN", page), "D&SN:", cmbDSN[page]);
    lblDrivers[page] = Label(Indexed("lblDrivers", page), "Dri&ver:", cmbDrivers[page]);
    auto* grid = Compact(new QGridLayout(frame));
    grid->addWidget(lblDSN[page], 0, 0);
    grid->addWidget(cmbDSN[page], 0, 1);
    // The driver label and combo share the cells of the DSN pair. The drivers start hidden, and
    // Render shows one pair according to the page's DSN-less choice.
    grid->addWidget(lblDrivers[page], 0, 0);
    grid->addWidget(cmbDrivers[page], 0, 1);
    grid->addWidget(lblServer, 1, 0);
    grid->addWidget(txtServer, 1, 1);
    grid->setColumnStretch(1, 1);
    lblDrivers[page]->hide();
    cmbDrivers[page]->hide();
    return frame;
}

QGroupBox* frmODBCLogonDialog::LoginFrame(int page, const QString& caption, QLineEdit* dbPassword) {
    auto* frame = Named<QGroupBox>(Indexed("fraLogin", page), caption);
    txtUID[page] = TextBox("txtUID", page);
    txtPWD[page] = TextBox("txtPWD", page, true);
    auto* grid = Compact(new QGridLayout(frame));
    int row = 0;
    // Only the SQL Server page has the trusted-connection note, which pushes the other rows down
    // by one.
    if (page == ConnectionPages::SQLServer) {
        lblTrusted = Named<QLabel>("lblTrusted", "Leave Blank for Trusted Connection");
        grid->addWidget(lblTrusted, row++, 0, 1, 2);
    }
    grid->addWidget(Label(Indexed("lblUID", page), "&User ID:", txtUID[page]), row, 0);
    grid->addWidget(txtUID[page], row++, 1);
    grid->addWidget(Label(Indexed("lblPWD", page), "&Password:", txtPWD[page]), row, 0);
    grid->addWidget(txtPWD[page], row++, 1);
    // The SQL Server page passes no database password box, so its login frame ends at the password
    // row.
    if (dbPassword != nullptr) {
        grid->addWidget(Label(Indexed("lblDBPassword", page), "Database Password:", dbPassword), row, 0);
        grid->addWidget(dbPassword, row, 1);
    }
    grid->setColumnStretch(1, 1);
    return frame;
}

QWidget* frmODBCLogonDialog::DatabaseRow(int page) {
    txtDatabase[page] = TextBox("txtDatabase", page);
    cmdBrowse[page] = Named<QPushButton>(Indexed("cmdBrowse", page), "...");
    cmdBrowse[page]->setFixedWidth(TwipsToPixels(375));
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Label(Indexed("lblDatabase", page), "Data&base:", txtDatabase[page]));
    layout->addWidget(txtDatabase[page], 1);
    layout->addWidget(cmdBrowse[page]);
    return row;
}

// The ODBC and SQL Server pages: the connection way, the data source name or
// driver with the server box, the login and the database box.
QWidget* frmODBCLogonDialog::ServerPage(int page, int server, const QString& loginCaption,
                                        QLineEdit* dbPassword) {
    // The page number indexes the page's frames and lists, while server indexes the server box and
    // its label. Only these two pages have one: ODBC uses 0 and SQL Server uses 1.
    fraConnect[page] = PageFrame(page);
    auto* layout = Compact(new QVBoxLayout(fraConnect[page]));
    layout->addWidget(ConnectionWay(page));
    txtServer[server] = TextBox("txtServer", server);
    lblServer[server] = Label(Indexed("lblServer", server), "Ser&ver:", txtServer[server]);
    fraDSN[page] =
        DsnFrame(page, lblDSN, cmbDSN, lblDrivers, cmbDrivers, lblServer[server], txtServer[server]);
    layout->addWidget(fraDSN[page]);
    fraLogin[page] = LoginFrame(page, loginCaption, dbPassword);
    layout->addWidget(fraLogin[page]);
    layout->addWidget(DatabaseRow(page));
    layout->addStretch();
    // Browse starts hidden; Render shows it as the logic's cmdBrowseVisible says.
    cmdBrowse[page]->hide();
    return fraConnect[page];
}

// The Jet page has no connection way, DSN list, driver list or server box; its database row sits
// inside the connection frame.
QWidget* frmODBCLogonDialog::JetPage() {
    constexpr int page = ConnectionPages::Jet;
    fraConnect[page] = PageFrame(page);
    auto* layout = Compact(new QVBoxLayout(fraConnect[page]));
    fraDSN[page] = Named<QGroupBox>(Indexed("fraDSN", page), "Connection Information:");
    auto* dsnLayout = Compact(new QVBoxLayout(fraDSN[page]));
    dsnLayout->addWidget(DatabaseRow(page));
    layout->addWidget(fraDSN[page]);
    txtDBPassword[0] = TextBox("txtDBPassword", 0, true);
    fraLogin[page] = LoginFrame(page, "Login Information:", txtDBPassword[0]);
    layout->addWidget(fraLogin[page]);
    layout->addStretch();
    return fraConnect[page];
}

void frmODBCLogonDialog::ConnectHandlers() {
    connect(cmbProviders, &QComboBox::currentIndexChanged, this,
            [this] { Handle([this] { logic_->cmbProviders_Click(); }); });
    connect(tabMain, &QTabWidget::currentChanged, this,
            [this] { Handle([this] { logic_->tabMain_Click(); }); });
    // Only the ODBC and SQL Server pages have these controls. A radio button's toggled signal also
    // fires when it is unchecked, so only the one turning on is forwarded.
    for (const int page : {ConnectionPages::ODBC, ConnectionPages::SQLServer}) {
        connect(optUseDSN[page], &QRadioButton::toggled, this, [this, page](bool chosen) {
            if (chosen) {
                Handle([this, page] { logic_->optUseDSN_Click(page); });
            }
        });
        connect(optDSNLess[page], &QRadioButton::toggled, this, [this, page](bool chosen) {
            if (chosen) {
                Handle([this, page] { logic_->optDSNLess_Click(page); });
            }
        });
        connect(cmbDSN[page], &QComboBox::currentIndexChanged, this,
                [this, page] { Handle([this, page] { logic_->cmbDSN_Click(page); }); });
        connect(cmbDrivers[page], &QComboBox::currentIndexChanged, this,
                [this, page] { Handle([this, page] { logic_->cmbDrivers_Click(page); }); });
    }
    for (int page = 0; page < 3; ++page) {
        ConnectCommand(cmdBrowse[page],
                       [this, page] { Handle([this, page] { logic_->cmdBrowse_Click(page); }); });
    }
    // Ok closes the dialog only when the logic's handler returns true; otherwise the dialog stays
    // open with whatever the render left.
    ConnectCommand(cmdOK, [this] {
        bool done = false;
        Handle([this, &done] { done = logic_->cmdOK_Click(); });
        if (done) {
            accept();
        }
    });
    // Cancel, like Esc, closes the dialog and changes nothing.
    ConnectCommand(cmdCancel, [this] { reject(); });
}

// Handle ignores events while logic_ is null, so signals before and after the modal run do not
// reach the logic; the pointer is cleared when exec returns.
void frmODBCLogonDialog::ShowModal(frmODBCLogon& logic) {
    logic_ = &logic;
    Render();
    FitProviders();
    CentreOnScreen();
    exec();
    logic_ = nullptr;
}

// Collect comes first so the handler sees what the user last typed, and Render follows so the
// widgets show what the handler changed. The guard stops the signals that Render itself fires from
// starting another round.
void frmODBCLogonDialog::Handle(const std::function<void()>& handler) {
    if (rendering_ || logic_ == nullptr) {
        return;
    }
    Collect();
    handler();
    Render();
    MoveFocus();
}

void frmODBCLogonDialog::Collect() {
    ConnectionFields& f = logic_->Fields;
    const int provider = cmbProviders->currentIndex();
    // The provider is read from the item's data, its key, not from the name shown; no current item
    // gives an empty key.
    f.Provider = provider >= 0 ? cmbProviders->itemData(provider).toString().toStdString() : std::string();
    for (const int page : {ConnectionPages::ODBC, ConnectionPages::SQLServer}) {
        f.optDSNLess[page] = optDSNLess[page]->isChecked();
        ReadSelection(cmbDSN[page], f.cmbDSN[page]);
        ReadSelection(cmbDrivers[page], f.cmbDrivers[page]);
    }
    for (int i = 0; i < 3; ++i) {
        f.txtUID[i] = Text(txtUID[i]);
        f.txtPWD[i] = Text(txtPWD[i]);
        f.txtDatabase[i] = Text(txtDatabase[i]);
    }
    for (int i = 0; i < 2; ++i) {
        f.txtServer[i] = Text(txtServer[i]);
        f.txtDBPassword[i] = Text(txtDBPassword[i]);
    }
}

void frmODBCLogonDialog::Render() {
    rendering_ = true;
    const frmODBCLogon& logic = *logic_;
    const ConnectionFields& f = logic.Fields;
    RenderLists();
    for (int page = 0; page < 3; ++page) {
        // Only the logic's page keeps a visible tab, so the tab strip shows one page at a time.
        tabMain->setTabVisible(page, page == f.Page);
        fraConnect[page]->setEnabled(logic.fraConnectEnabled[page]);
        cmdBrowse[page]->setVisible(logic.cmdBrowseVisible[page]);
        Show(txtUID[page], f.txtUID[page]);
        Show(txtPWD[page], f.txtPWD[page]);
        Show(txtDatabase[page], f.txtDatabase[page]);
    }
    tabMain->setCurrentIndex(f.Page);
    for (const int page : {ConnectionPages::ODBC, ConnectionPages::SQLServer}) {
        const bool dsnLess = f.optDSNLess[page];
        (dsnLess ? optDSNLess[page] : optUseDSN[page])->setChecked(true);
        lblDSN[page]->setVisible(!dsnLess);
        cmbDSN[page]->setVisible(!dsnLess);
        lblDrivers[page]->setVisible(dsnLess);
        cmbDrivers[page]->setVisible(dsnLess);
    }
    for (int i = 0; i < 2; ++i) {
        Show(txtServer[i], f.txtServer[i]);
        Show(txtDBPassword[i], f.txtDBPassword[i]);
    }
    // Only the ODBC page's server box and label follow the logic's enabled flag.
    lblServer[0]->setEnabled(logic.txtServerEnabled0);
    txtServer[0]->setEnabled(logic.txtServerEnabled0);
    rendering_ = false;
}

void frmODBCLogonDialog::RenderLists() {
    const ConnectionFields& f = logic_->Fields;
    cmbProviders->clear();
    for (const std::string& key : f.ProviderKeys) {
        cmbProviders->addItem(DesignIcon(ODBCLogonImages::Provider), ToQString(ProviderName(key)),
                              QString::fromStdString(key));
    }
    // A provider key missing from the list makes findData return -1, leaving no current provider.
    cmbProviders->setCurrentIndex(cmbProviders->findData(QString::fromStdString(f.Provider)));
    const auto driverImage = [](const ListEntry&) { return std::string(ODBCLogonImages::Driver); };
    // ODBC data sources take their picture from the entry's tag, while every SQL Server entry gets
    // the SQL Server one; the Jet page's lists are not filled.
    Fill(cmbDSN[0], f.cmbDSN[0], [](const ListEntry& e) { return ODBCLogonImages::DataSourceImage(e.Tag); });
    Fill(cmbDSN[2], f.cmbDSN[2],
         [](const ListEntry&) { return ODBCLogonImages::DataSourceImage("SQL Server"); });
    Fill(cmbDrivers[0], f.cmbDrivers[0], driverImage);
    Fill(cmbDrivers[2], f.cmbDrivers[2], driverImage);
}

void frmODBCLogonDialog::MoveFocus() {
    // Exchanging empties the request so it is used once. The name is looked up among the dialog's
    // children by object name, and an unknown name moves nothing.
    const std::string control = std::exchange(logic_->FocusControl, std::string());
    if (auto* widget = control.empty() ? nullptr : findChild<QWidget*>(QString::fromStdString(control))) {
        widget->setFocus();
    }
}

// The fallback face for "Tahoma" is wider than the design's: the dialog
// grows until the longest provider name shows whole.
void frmODBCLogonDialog::FitProviders() {
    const QMargins margins = layout()->contentsMargins();
    // The width needed is the row's margins, the label, the spacing and the combo's content-sized
    // hint. The dialog keeps the design width when that is larger, so a row needing 400 pixels
    // against a design width of 380 makes the dialog 400 wide.
    const int needed = margins.left() + lblSource->sizeHint().width() + layout()->spacing() +
                       cmbProviders->sizeHint().width() + margins.right();
    setFixedWidth(std::max(TwipsToPixels(FormWidth), needed));
}

void frmODBCLogonDialog::CentreOnScreen() {
    // Centres on the primary screen rather than the owner's, and does nothing when there is none.
    if (const QScreen* screen = QApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

// Each call of the loader builds a new dialog with the captured owner.
frmODBCLogon::FormLoader ODBCLogonDialogLoader(QWidget* owner) {
    return [owner] { return std::make_unique<frmODBCLogonDialog>(owner); };
}
