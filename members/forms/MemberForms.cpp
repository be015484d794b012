/*
 * Builds the widgets and window settings that the member editors share: captioned input boxes made
 * by name through the control factory, check boxes named after the logic's control state, the
 * return-type box, the OK/Cancel row, the dialog style and centring. The two Show helpers write
 * the logic's values into widgets with signals blocked, so rendering never reaches the logic as if
 * the person had typed.
 */
#include "MemberForms.h"

#include "DataTypeItems.h"
#include "DesignFont.h"
#include "QtText.h"
#include "Twips.h"
#include "quillet/PropertyBag.h"
#include "quillet/QuillexClasses.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>

namespace {

// The box's own height. CaptionHeight is added only when the caption sits above the box.
constexpr double BoxHeight = 315;     // twips
constexpr double CaptionHeight = 240; // twips, the caption above a box

} // namespace

quillet::Quillet* NewQuilletBox(QWidget* parent, const char* name, const QString& caption,
                                int captionVisible) {
    MemoryPropertyBag design;
    design.SetValue("Style", BagLongValue(quillet::qltStandard));
    design.SetValue("CaptionVisible", BagLongValue(captionVisible));
    design.SetValue("CaptionText", caption);
    design.SetValue("MaxLength", BagIntegerValue(0));
    // The control is created by its ProgID from the design bag. The cast expects the result to be
    // a Quillet.
    auto* box = qobject_cast<quillet::Quillet*>(quillet::CreateControl("Quillex.Quillet", parent, design));
    box->setObjectName(name);
    // For example, capAbove gives 315 + 240 = 555 twips, and any other caption setting gives 315.
    const double height = captionVisible == quillet::capAbove ? BoxHeight + CaptionHeight : BoxHeight;
    box->setFixedHeight(TwipsToPixels(height));
    return box;
}

QCheckBox* NewCheckBox(const ControlState& state, QWidget* parent) {
    auto* box = new QCheckBox(ToQString(state.Caption), parent);
    box->setObjectName(ToQString(state.Name));
    return box;
}

void ShowBoxText(quillet::Quillet* box, const std::string& text) {
    if (FromQString(box->Text()).Text != text) {
        // The blocker exists only inside the if, so a box that already matches is never touched.
        const QSignalBlocker blocker(box);
        box->SetText(ToQString(text));
    }
}

void AddButtonRow(QBoxLayout* layout, QPushButton* cmdOK, QPushButton* cmdCancel) {
    cmdOK->setObjectName("cmdOK");
    // As the default button, OK is pressed by Enter.
    cmdOK->setDefault(true);
    cmdCancel->setObjectName("cmdCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
}

QComboBox* NewTypeBox(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName("cmbDataType");
    box->setEditable(true);
    // Typed text stays as edit text and never becomes a new item, so the list keeps only the
    // return-type items.
    box->setInsertPolicy(QComboBox::NoInsert);
    for (const DataTypeItem& item : ReturnTypeItems()) {
        box->addItem(ToQString(item.Text), ToQString(item.Key));
    }
    return box;
}

void ShowTypeText(QComboBox* box, const std::string& text) {
    const QString shown = ToQString(text);
    // When no item matches, findText gives -1, which clears the selection. setEditText then still
    // shows the text, so a type that is not in the list appears with no item chosen.
    box->setCurrentIndex(box->findText(shown, Qt::MatchExactly));
    box->setEditText(shown);
}

void SetMemberDialogStyle(QDialog* dialog, const char* name) {
    dialog->setObjectName(name);
    // CustomizeWindowHint drops the default decorations, leaving only the title bar.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog->setFont(DesignFont("Tahoma", 8.25));
}

void CentreOnScreen(QDialog* dialog) {
    // Without a screen the dialog stays where it is. Otherwise its whole frame is centred in the
    // screen's available area.
    if (const QScreen* screen = dialog->screen()) {
        QRect frame = dialog->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        dialog->move(frame.topLeft());
    }
}
