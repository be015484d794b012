/*
 * Qt form for the options logic. The General tab holds two check boxes and a reset button. The
 * Preview Pane tab holds one colour row per ColourRows entry plus a code font row. Each button
 * press goes through Handle, which copies the check boxes and tab index into the logic, runs the
 * logic's handler and renders the logic back; Cancel skips this. QtOptionsPickers supplies colour
 * and font choosers that return no value when cancelled, and the font helpers convert between
 * PreviewFont and QFont.
 */
#include "OptionsDialog.h"

#include "DesignFont.h"
#include "DesignNames.h"
#include "HeldCommands.h"
#include "OleColor.h"
#include "QtText.h"
#include "Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr double SwatchWidth = 735;     // twips
constexpr double SwatchHeight = 255;    // twips
constexpr double ButtonWidth = 1095;    // twips
constexpr double FontLabelWidth = 2190; // twips

// Reads the bytes as Latin-1, one character per byte, so the names are never decoded as UTF-8.
QString Text(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Made without a parent; the widget is reparented when it is added to a layout that is installed
// on a widget.
QPushButton* NamedButton(std::string_view name, const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(Text(name));
    return button;
}

QCheckBox* NamedCheckBox(const char* name, const QString& caption) {
    auto* box = new QCheckBox(caption);
    box->setObjectName(name);
    return box;
}

// Wraps a single widget in a titled group box that has its own vertical layout.
QGroupBox* Frame(const char* name, const QString& caption, QWidget* content) {
    auto* frame = new QGroupBox(caption);
    frame->setObjectName(name);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(content);
    return frame;
}

QFrame* Swatch(std::string_view name) {
    auto* swatch = new QFrame;
    swatch->setObjectName(Text(name));
    // A plain boxed frame that fills its background, so the palette Window colour set in Render is
    // what shows.
    swatch->setFrameStyle(QFrame::Box | QFrame::Plain);
    swatch->setAutoFillBackground(true);
    swatch->setFixedSize(TwipsToPixels(SwatchWidth), TwipsToPixels(SwatchHeight));
    return swatch;
}

} // namespace

frmOptionsDialog::frmOptionsDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), tabMain(new QTabWidget),
      chkShowSystemTables(
          NamedCheckBox("chkShowSystemTables", "Show System Tables in DataSource Table List")),
      chkDontShowStartup(NamedCheckBox("chkDontShowStartup", "Don't show startup dialog")),
      cmdResetMessages(NamedButton("cmdResetMessages", "Reset Popup Help Messages")), lblFontName(new QLabel),
      cmdSetFont(NamedButton("cmdSetFont", "Set Font...")),
      cmdResetFont(NamedButton("cmdResetFont", "Reset")), cmdOK(NamedButton("cmdOK", "&Ok")),
      cmdCancel(NamedButton("cmdCancel", "&Cancel")) {
    setObjectName("frmOptions");
    setWindowTitle("Options");
    setFont(DesignFont("Tahoma", 8.25));
    tabMain->setObjectName("tabMain");
    tabMain->addTab(GeneralTab(), "General");
    tabMain->addTab(PreviewTab(), "Preview Pane");
    cmdOK->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabMain);
    layout->addLayout(buttons);
    // SetFixedSize makes the dialog take its layout's size and stops the user from resizing it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ConnectHandlers();
    PublishDesignNames(this);
}

QWidget* frmOptionsDialog::GeneralTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Frame("fraDataSourceOptions", "DataSource Options:", chkShowSystemTables));
    layout->addWidget(Frame("fraStartupOptions", "Startup Options:", chkDontShowStartup));
    layout->addWidget(cmdResetMessages, 0, Qt::AlignLeft);
    layout->addStretch();
    return page;
}

QWidget* frmOptionsDialog::PreviewTab() {
    auto* rows = new QWidget;
    auto* grid = new QGridLayout(rows);
    grid->setContentsMargins(0, 0, 0, 0);
    // The grid row index equals the ColourRows index, with columns for label, swatch, Set Color
    // and Reset. The same index later picks the swatch and buttons in ConnectHandlers and Render.
    for (std::size_t row = 0; row < ColourRowCount; ++row) {
        const ColourRow& design = ColourRows[row];
        const int line = static_cast<int>(row);
        grid->addWidget(new QLabel(Text(design.Label)), line, 0);
        Swatches[row] = Swatch(design.Swatch);
        grid->addWidget(Swatches[row], line, 1);
        SetColorButtons[row] = NamedButton(design.SetButton, "Set Color...");
        SetColorButtons[row]->setMinimumWidth(TwipsToPixels(ButtonWidth));
        grid->addWidget(SetColorButtons[row], line, 2);
        ResetColorButtons[row] = NamedButton(design.ResetButton, "Reset");
        ResetColorButtons[row]->setMinimumWidth(TwipsToPixels(ButtonWidth));
        grid->addWidget(ResetColorButtons[row], line, 3);
    }
    // The font row follows the colour rows, so with three colour rows it is grid row 3.
    const int fontLine = static_cast<int>(ColourRowCount);
    grid->addWidget(new QLabel("Code Font:"), fontLine, 0);
    lblFontName->setObjectName("lblFontName");
    lblFontName->setFixedWidth(TwipsToPixels(FontLabelWidth));
    grid->addWidget(lblFontName, fontLine, 1);
    grid->addWidget(cmdSetFont, fontLine, 2);
    grid->addWidget(cmdResetFont, fontLine, 3);
    for (QPushButton* button : {cmdSetFont, cmdResetFont}) {
        button->setMinimumWidth(TwipsToPixels(ButtonWidth));
    }

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Frame("fraPreviewOptions", "Options:", rows));
    layout->addStretch();
    return page;
}

void frmOptionsDialog::ConnectHandlers() {
    // row is captured by value, so each pair of buttons reports its own index to the logic.
    for (std::size_t row = 0; row < ColourRowCount; ++row) {
        ConnectCommand(SetColorButtons[row],
                       [this, row] { Handle([this, row] { logic_->cmdSetColor_Click(row); }); });
        ConnectCommand(ResetColorButtons[row],
                       [this, row] { Handle([this, row] { logic_->cmdResetColor_Click(row); }); });
    }
    ConnectCommand(cmdSetFont, [this] { Handle([this] { logic_->cmdSetFont_Click(); }); });
    ConnectCommand(cmdResetFont, [this] { Handle([this] { logic_->cmdResetFont_Click(); }); });
    ConnectCommand(cmdResetMessages, [this] { Handle([this] { logic_->cmdResetMessages_Click(); }); });
    ConnectCommand(cmdOK, [this] {
        // accept runs once the handler returns, so OK closes the dialog after the logic has seen
        // the current values.
        Handle([this] { logic_->cmdOK_Click(); });
        accept();
    });
    // Cancel runs no logic handler, so the check box states and tab index are not copied into the
    // logic.
    ConnectCommand(cmdCancel, [this] { reject(); });
}

void frmOptionsDialog::ShowModal(frmOptions& logic) {
    logic_ = &logic;
    Render();
    CentreOnScreen();
    exec();
    logic_ = nullptr;
}

// Before the handler runs, the logic receives the check box states as 1 or 0 and the tab index.
// Render then shows whatever the handler changed, such as a new swatch colour or font.
void frmOptionsDialog::Handle(const std::function<void()>& handler) {
    logic_->chkShowSystemTables = chkShowSystemTables->isChecked() ? 1 : 0;
    logic_->chkDontShowStartup = chkDontShowStartup->isChecked() ? 1 : 0;
    logic_->tabMain = tabMain->currentIndex();
    handler();
    Render();
}

void frmOptionsDialog::Render() {
    tabMain->setCurrentIndex(logic_->tabMain);
    // Only a value of exactly 1 checks a box; any other value leaves it unchecked.
    chkShowSystemTables->setChecked(logic_->chkShowSystemTables == 1);
    chkDontShowStartup->setChecked(logic_->chkDontShowStartup == 1);
    for (std::size_t row = 0; row < ColourRowCount; ++row) {
        QPalette palette = Swatches[row]->palette();
        // The logic stores each swatch as an OleColor, which is converted to the frame's
        // background colour.
        palette.setColor(QPalette::Window, FromOleColor(static_cast<std::uint32_t>(logic_->Swatches[row])));
        Swatches[row]->setPalette(palette);
    }
    lblFontName->setText(ToQString(logic_->lblFontName));
    lblFontName->setFont(ToQFont(logic_->lblFontNameFont));
}

void frmOptionsDialog::CentreOnScreen() {
    // The dialog is sized first so that rect() gives its final size. The move then puts its centre
    // on the centre of the primary screen's available area.
    adjustSize();
    // primaryScreen can be null when there is no screen; the dialog then keeps its position.
    if (const QScreen* screen = QApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

frmOptions::FormLoader OptionsDialogLoader(QWidget* owner) {
    return [owner] { return std::make_unique<frmOptionsDialog>(owner); };
}

std::optional<OleColor> QtOptionsPickers::ShowColor(OleColor start) {
    // getColor returns an invalid colour when the user cancels, and that maps to no value.
    const QColor colour = QColorDialog::getColor(FromOleColor(static_cast<std::uint32_t>(start)), owner_);
    if (!colour.isValid()) {
        return std::nullopt;
    }
    return static_cast<OleColor>(ToOleColor(colour));
}

std::optional<PreviewFont> QtOptionsPickers::ShowFont(const PreviewFont& start) {
    bool chosen = false;
    // chosen stays false when the user cancels, giving no value.
    const QFont font = QFontDialog::getFont(&chosen, ToQFont(start), owner_);
    if (!chosen) {
        return std::nullopt;
    }
    return FromQFont(font);
}

std::string QtOptionsPickers::FontFamilyGot(const std::string& name) {
    // Asks Qt which family it actually resolves for the name at 8.25 points, so a missing font
    // reports the substitute in its place.
    return FromQString(QFontInfo(DesignFont(ToQString(name), 8.25)).family()).Text;
}

QFont ToQFont(const PreviewFont& font) {
    // DesignFont sets the name, size and weight; italic is the one attribute set afterwards.
    QFont shown = DesignFont(ToQString(font.Name), font.Size, font.Bold);
    shown.setItalic(font.Italic);
    return shown;
}

PreviewFont FromQFont(const QFont& font) {
    return {.Name = FromQString(font.family()).Text,
            .Size = font.pointSizeF(),
            .Bold = font.bold(),
            .Italic = font.italic()};
}
