// Shows the method or event editor on a small sample class, to look at and
// to drive by hand; with a picture path it grabs the screen once the editor
// (and, when asked, its popup or argument dialog) is up, then ends.
//   member_editors_tool method|event [popup|argument] [picture.png]

#include "JOVArguments.h"
#include "JOVClass.h"
#include "MemberEditors.h"
#include "ProgramContext.h"
#include "QtUserInterface.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <cstring>
#include <iostream>
#include <memory>

namespace {

// Builds Employee with one method, Recalculate, which returns Currency and takes three arguments.
// It also adds one event, Changed, with a Variant parameter, so both editors have rows to show.
std::shared_ptr<JOVClass> SampleClass(const ProgramContext& context) {
    auto sample = std::make_shared<JOVClass>(context);
    sample->ClassName = "Employee";
    auto load =
        sample->MOXMethods()->Add("Recalculate", false, nullptr, "Currency", "Public", false, "Recalculate");
    load->Arguments()->Add("", 1, true, "EmployeeID", "Long", false, "", false, "EmployeeID");
    load->Arguments()->Add("", 2, false, "Rates", "Double", false, "", true, "Rates");
    load->Arguments()->Add("", 3, true, "Bonus", "Currency", true, "0", false, "Bonus");
    // Each member is registered in MOXMembers as well as in its own collection, under the same
    // name.
    sample->MOXMembers()->Add("Recalculate", "Recalculate");
    auto changed = sample->MOXEvents()->Add("Changed", nullptr, false, "Changed");
    changed->MOXEventParameters()->Add(1, true, "OldValue", "Variant", false, "", false, "OldValue");
    sample->MOXMembers()->Add("Changed", "Changed");
    return sample;
}

// Right-clicks or presses F2 on the second row of the editor's lstArgue.
void OpenOnSecondRow(const char* what) {
    // Runs from a timer while the editor's modal loop is running, so the active modal widget is
    // the editor itself.
    auto* list = QApplication::activeModalWidget()->findChild<QTreeWidget*>("lstArgue");
    QTreeWidgetItem* row = list->topLevelItem(1);
    list->setFocus();
    list->setCurrentItem(row);
    // "popup" sends a right-button release at the row's centre, and any other word sends F2 to the
    // list.
    if (std::strcmp(what, "popup") == 0) {
        const QPointF at = list->visualItemRect(row).center();
        // The local point is taken from the row's rectangle in the viewport and mapped to global
        // coordinates for the event.
        QMouseEvent release(QEvent::MouseButtonRelease, at, list->viewport()->mapToGlobal(at),
                            Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &release);
    } else {
        QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
        QApplication::sendEvent(list, &f2);
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::cerr << "member_editors_tool method|event [popup|argument] [picture.png]\n";
        // With no member kind given, the tool prints its usage and exits with code 2 before
        // showing anything.
        return 2;
    }
    const bool method = std::strcmp(argv[1], "method") == 0;
    // argv[2] names the action when there are four or more arguments, or exactly three and it is
    // not a picture. For example, "method popup shot.png" gives open="popup", while "method
    // shot.png" gives open=nullptr.
    const char* open = argc > 3 || (argc == 3 && !std::strstr(argv[2], ".png")) ? argv[2] : nullptr;
    // The picture is the last argument if it contains ".png" and at least one option follows the
    // member kind.
    const char* picture = argc > 2 && std::strstr(argv[argc - 1], ".png") ? argv[argc - 1] : nullptr;

    QtUserInterface ui;
    ProgramContext context(ui);
    // The interface and the context refer to each other, so the context is handed back to ui once
    // it exists.
    ui.SetContext(context);
    const auto sample = SampleClass(context);
    if (open) {
        // Timers fire from within the editor's modal loop, which has started by then because
        // ShowMethodEditor and ShowEventEditor block until the editor closes.
        QTimer::singleShot(300, [open] { OpenOnSecondRow(open); });
    }
    if (picture) {
        // The grab at 900 ms comes after the 300 ms action, so the popup or dialog is already on
        // screen. Window id 0 captures the whole primary screen.
        QTimer::singleShot(900, [picture] {
            QApplication::primaryScreen()->grabWindow(0).save(picture);
            QCoreApplication::exit();
        });
    }
    if (method) {
        ShowMethodEditor(nullptr, context, 1, sample->MOXMethods()->Item("Recalculate"), sample);
    } else {
        ShowEventEditor(nullptr, context, 1, sample->MOXEvents()->Item("Changed"), sample);
    }
    // Once the editor closes, the tool prints each method as name, return type and scope, so edits
    // made by hand can be checked.
    for (const auto& each : *sample->MOXMethods()) {
        std::cout << each->MethodName << " as " << each->ReturnDataType << ", " << each->Scope << "\n";
    }
    return 0;
}
