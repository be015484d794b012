/*
 * Shows the event editor over frmAddEditEvent: a name box, the shared argument area whose tool
 * clicks go to actBar_Click, and OK/Cancel. Form_Load and the first Render run before the name box
 * is connected, so loading is not taken as typing. Every name change goes to the logic and
 * re-renders the whole form, which updates the caption, the control states and the argument list.
 */
#include "frmAddEditEventDialog.h"

#include "ArgueList.h"
#include "DesignNames.h"
#include "HeldCommands.h"
#include "MemberForms.h"
#include "QtText.h"
#include "Twips.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr double FormWidth = 5400;  // twips
constexpr double ListHeight = 2700; // twips; taller than the method editor's

} // namespace

frmAddEditEventDialog::frmAddEditEventDialog(frmAddEditEvent& logic, QWidget* owner)
    : MemberEditorForm(logic, owner),
      txtEventName(NewQuilletBox(this, "txtEventName", "&Event Name:", quillet::capLeft)),
      cmdOK(Add(logic.cmdOK, new QPushButton(ToQString(logic.cmdOK.Caption), this))),
      cmdCancel(new QPushButton("&Cancel", this)) {
    SetMemberDialogStyle(this, "frmAddEditEvent");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtEventName);
    const ArgumentArea area = AddArgumentArea(
        layout, this, logic.lstArgue, [this](const std::string& tool) { logic_->actBar_Click(tool); });
    lblArguments = area.lblArguments;
    Image1 = area.Image1;
    lstArgue = area.lstArgue;
    lstArgue->setFixedHeight(TwipsToPixels(ListHeight));
    AddButtonRow(layout, cmdOK, cmdCancel);
    setFixedWidth(TwipsToPixels(FormWidth));

    logic_->Form_Load();
    Render();
    connect(txtEventName, &quillet::Quillet::Change, this, [this] {
        logic_->SetEventName(FromQString(txtEventName->Text()).Text);
        Render();
    });
    ConnectCommand(cmdOK, [this] { cmdOK_Click(); });
    ConnectCommand(cmdCancel, [this] { reject(); });
    setTabOrder(txtEventName, lstArgue);
    setTabOrder(lstArgue, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    // The width is already fixed, so the height is measured at that width and then locked.
    adjustSize();
    setFixedHeight(height());
    CentreOnScreen(this);
    txtEventName->setFocus();
    PublishDesignNames(this);
}

void frmAddEditEventDialog::Render() {
    setWindowTitle(ToQString(logic_->Caption));
    ShowBoxText(txtEventName, logic_->txtEventName);
    ShowControls();
    lstArgue->Render();
}
