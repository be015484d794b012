/*
 * Tests the dialog that binds a stored procedure record to a class method, in Add and Edit modes.
 * Most tests swap the form for a ScriptedForm that returns queued answers and records each
 * showing, so the loop of showing, refusing a name and showing again can be checked without a
 * window. Class methods and members, message box titles and the procedure's SPMethodName are then
 * compared with the expected results. The final group builds the real Qt form and acts on it once
 * it is up.
 */
#include "AddEditSPDialog.h"
#include "ErrorNumber.h"
#include "JOVClass.h"
#include "RecordingUserInterface.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <deque>
#include <gtest/gtest.h>

namespace {

using Button = AddEditSPButton;

// What a showing of the form held.
struct Showing {
    std::string Caption;
    std::string txtMethodName;
};

// A form that answers from a list and notes what each showing held.
class ScriptedForm : public AddEditSPForm {
public:
    // Holds pointers to the fixture's deque and vector, so answers queued and showings recorded
    // after construction are still seen; both must outlive the form.
    ScriptedForm(std::deque<AddEditSPAnswer>& answers, std::vector<Showing>& showings)
        : answers_(&answers), showings_(&showings) {}

    // Records the caption and name before answering, so a showing that ends in Cancel is still
    // noted.
    AddEditSPAnswer ShowModal(const frmAddEditSP& form) override {
        showings_->push_back({form.Caption, form.txtMethodName});
        // With the queue empty the form answers Cancel and returns the name it was shown, so a
        // test that queues too few answers ends instead of looping.
        if (answers_->empty()) {
            return {Button::Cancel, form.txtMethodName};
        }
        AddEditSPAnswer answer = answers_->front();
        answers_->pop_front();
        return answer;
    }

private:
    std::deque<AddEditSPAnswer>* answers_;
    std::vector<Showing>* showings_;
};

std::shared_ptr<SP> Procedure(const std::string& name, const std::string& methodName) {
    auto procedure = std::make_shared<SP>();
    procedure->SPName = name;
    procedure->SPMethodName = methodName;
    // Gives each procedure one parameter, so tests can check that adding or renaming leaves the
    // parameter list as it was.
    procedure->SPParameters()->Add("a", "int4", 3)->Direction = 1;
    return procedure;
}

class AddEditSPTest : public testing::Test {
protected:
    // The two members already in the class are the names that later answers clash with, for
    // example "total" or "Order_Total".
    AddEditSPTest() {
        for (const char* member : {"Total", "Order_Total"}) {
            theClass.MOXMembers()->Add(member, member);
        }
    }

    // Builds a fresh dialog on every call, and its factory creates a ScriptedForm over the
    // fixture's own queue, so answers left over from one call are used by the next.
    std::int32_t Display(std::int32_t mode, const std::shared_ptr<SP>& procedure) {
        frmAddEditSP dialog(context, [this] { return std::make_unique<ScriptedForm>(answers, showings); });
        return dialog.Display(mode, procedure, theClass);
    }

    // Adds a method as the class editor does after the picker.
    std::shared_ptr<SP> Added(const std::string& name) {
        auto procedure = Procedure(name, name);
        answers.push_back({Button::OK, name});
        EXPECT_EQ(Display(AddEditSPModes::Add, procedure), AddEditSPResults::OK);
        // Clears the showings so later checks see only the showings of the call under test.
        showings.clear();
        return procedure;
    }

    std::vector<std::string> Methods() const {
        std::vector<std::string> names;
        for (const auto& method : *theClass.MOXMethods()) {
            names.push_back(method->MethodName);
        }
        return names;
    }

    std::vector<std::string> Members() const {
        std::vector<std::string> names;
        for (const auto& member : *theClass.MOXMembers()) {
            names.push_back(member->MemberName);
        }
        return names;
    }

    std::vector<std::string> BoxTitles() const {
        std::vector<std::string> titles;
        for (const MessageBoxRequest& box : ui.Boxes) {
            titles.push_back(box.Title);
        }
        return titles;
    }

    // Declared before context and theClass, since each is built from the one above it and members
    // are initialised in declaration order.
    RecordingUserInterface ui;
    ProgramContext context{ui};
    JOVClass theClass{context};
    std::deque<AddEditSPAnswer> answers;
    std::vector<Showing> showings;
};

// A new method is Public and not a default or plus method, has no return type and no arguments,
// and its name is also added as the class's last member.
TEST_F(AddEditSPTest, AddingBindsTheRecordToANewPublicMethod) {
    const auto procedure = Procedure("GetOrders;1", "GetOrders");
    answers = {{Button::OK, "GetOrders"}};
    EXPECT_EQ(Display(AddEditSPModes::Add, procedure), AddEditSPResults::OK);
    ASSERT_EQ(showings.size(), 1u);
    EXPECT_EQ(showings[0].Caption, "Add New Stored Procedure: GetOrders");
    const auto method = theClass.MOXMethods()->Item("GetOrders");
    ASSERT_NE(method, nullptr);
    EXPECT_TRUE(method->MethodIsSP);
    EXPECT_EQ(method->StoredProcedure, procedure);
    EXPECT_EQ(method->Scope, "Public");
    EXPECT_FALSE(method->PlusMethod);
    EXPECT_FALSE(method->DefaultMethod);
    EXPECT_EQ(method->ReturnDataType, "");
    EXPECT_EQ(method->Arguments()->Count(), 0);
    EXPECT_EQ(Members(), (std::vector<std::string>{"Total", "Order_Total", "GetOrders"}));
    EXPECT_TRUE(ui.Boxes.empty());
}

struct AddCase {
    const char* Name;
    std::vector<AddEditSPAnswer> Answers;
    std::int32_t Result;
    std::vector<std::string> Methods;
    std::string SPMethodName;
    std::vector<std::string> Boxes;
    // Each expected name is what the form held when it was shown, which is the last refused name
    // (cleaned if it was invalid), not the answer that follows.
    std::vector<std::string> NamesShown; // the box's text at each showing
};

// Prints only the case name in gtest's failure messages for parameterised tests.
void PrintTo(const AddCase& c, std::ostream* out) {
    *out << c.Name;
}

class AddCases : public AddEditSPTest, public testing::WithParamInterface<AddCase> {};

TEST_P(AddCases, ShowsAgainUntilANameIsTaken) {
    const AddCase& c = GetParam();
    const auto procedure = Procedure("Orders", "Orders");
    answers.assign(c.Answers.begin(), c.Answers.end());
    EXPECT_EQ(Display(AddEditSPModes::Add, procedure), c.Result);
    EXPECT_EQ(Methods(), c.Methods);
    EXPECT_EQ(procedure->SPMethodName, c.SPMethodName);
    EXPECT_EQ(BoxTitles(), c.Boxes);
    std::vector<std::string> shown;
    for (const Showing& showing : showings) {
        shown.push_back(showing.txtMethodName);
    }
    EXPECT_EQ(shown, c.NamesShown);
}

// The name generator uses each case's Name, so the names must be unique and usable in test names.
INSTANTIATE_TEST_SUITE_P(
    frmAddEditSP, AddCases,
    testing::Values(
        AddCase{"DuplicateThenCorrected",
                {{Button::OK, "total"}, {Button::OK, "OrderTotal"}},
                AddEditSPResults::OK,
                {"OrderTotal"},
                "OrderTotal",
                {"Duplicate Member Name"},
                {"Orders", "total"}},
        AddCase{"BlankMadeValidWithoutShowingAgain",
                {{Button::OK, "Get Orders"}},
                AddEditSPResults::OK,
                {"Get_Orders"},
                "Get_Orders",
                {"Invalid Name Detected"},
                {"Orders"}},
        AddCase{"InvalidAndDuplicateShowsTheCleanedName",
                {{Button::OK, "Order Total"}, {Button::Cancel, "Order_Total"}},
                AddEditSPResults::Cancel,
                {},
                "Orders",
                {"Invalid Name Detected", "Duplicate Member Name"},
                {"Orders", "Order_Total"}},
        AddCase{
            "Cancel", {{Button::Cancel, "Other"}}, AddEditSPResults::Cancel, {}, "Orders", {}, {"Orders"}},
        AddCase{"CancelAllAfterARefusal",
                {{Button::OK, "TOTAL"}, {Button::CancelAll, "TOTAL"}},
                AddEditSPResults::CancelAll,
                {},
                "Orders",
                {"Duplicate Member Name"},
                {"Orders", "TOTAL"}}),
    [](const testing::TestParamInfo<AddCase>& info) { return std::string(info.param.Name); });

// The loop stops at CancelAll, so the third queued answer is never used and only First is added.
TEST_F(AddEditSPTest, CancelAllOnTheSecondOfThreeStopsTheRest) {
    answers = {{Button::OK, "First"}, {Button::CancelAll, "Second"}, {Button::OK, "Third"}};
    std::vector<std::int32_t> results;
    for (const char* name : {"First", "Second", "Third"}) {
        const std::int32_t result = Display(AddEditSPModes::Add, Procedure(name, name));
        results.push_back(result);
        if (result == AddEditSPResults::CancelAll) {
            break;
        }
    }
    EXPECT_EQ(results, (std::vector<std::int32_t>{AddEditSPResults::OK, AddEditSPResults::CancelAll}));
    EXPECT_EQ(Methods(), std::vector<std::string>{"First"});
    EXPECT_EQ(Members(), (std::vector<std::string>{"Total", "Order_Total", "First"}));
}

// A renamed method and its member move to the end of their lists, and the record keeps its one
// parameter and takes the new name.
TEST_F(AddEditSPTest, RenamingMovesTheMethodLastAndKeepsTheRecordBound) {
    const auto first = Added("First");
    Added("Second");
    Added("Third");
    answers = {{Button::OK, "Renamed"}};
    EXPECT_EQ(Display(AddEditSPModes::Edit, first), AddEditSPResults::OK);
    ASSERT_EQ(showings.size(), 1u);
    EXPECT_EQ(showings[0].Caption, "Edit First");
    EXPECT_EQ(Methods(), (std::vector<std::string>{"Second", "Third", "Renamed"}));
    EXPECT_EQ(Members(), (std::vector<std::string>{"Total", "Order_Total", "Second", "Third", "Renamed"}));
    const auto renamed = theClass.MOXMethods()->Item("Renamed");
    EXPECT_EQ(renamed->StoredProcedure, first);
    EXPECT_TRUE(renamed->MethodIsSP);
    EXPECT_EQ(renamed->Scope, "Public");
    EXPECT_EQ(first->SPMethodName, "Renamed");
    EXPECT_EQ(first->SPParameters()->Count(), 1);
    EXPECT_TRUE(ui.Boxes.empty());
}

// With the name unchanged, First keeps its place ahead of Second.
TEST_F(AddEditSPTest, EditingWithoutAChangeLeavesTheClassAsItWas) {
    const auto first = Added("First");
    Added("Second");
    answers = {{Button::OK, "First"}};
    EXPECT_EQ(Display(AddEditSPModes::Edit, first), AddEditSPResults::OK);
    EXPECT_EQ(Methods(), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(theClass.MOXMethods()->Item("First")->StoredProcedure, first);
    EXPECT_TRUE(ui.Boxes.empty());
}

// "FIRST" matches the method's own name "First" only in letter case, and the test shows that this
// counts as a duplicate, so the form is shown a second time.
TEST_F(AddEditSPTest, ARenameOnlyInLetterCaseIsRefusedAndCancelKeepsTheClass) {
    const auto first = Added("First");
    Added("Second");
    answers = {{Button::OK, "FIRST"}, {Button::Cancel, "FIRST"}};
    EXPECT_EQ(Display(AddEditSPModes::Edit, first), AddEditSPResults::Cancel);
    EXPECT_EQ(BoxTitles(), std::vector<std::string>{"Duplicate Member Name"});
    EXPECT_EQ(showings.size(), 2u);
    EXPECT_EQ(Methods(), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(Members(), (std::vector<std::string>{"Total", "Order_Total", "First", "Second"}));
    EXPECT_EQ(first->SPMethodName, "First");
}

// Editing a procedure whose method the class does not hold raises error number 91, leaving the
// members and the record's name unchanged.
TEST_F(AddEditSPTest, RenamingAMethodTheClassDoesNotHoldChangesNothing) {
    const auto stray = Procedure("Stray", "Stray");
    answers = {{Button::OK, "Other"}};
    EXPECT_EQ(ErrorNumberOf([&] { Display(AddEditSPModes::Edit, stray); }), 91);
    EXPECT_EQ(Members(), (std::vector<std::string>{"Total", "Order_Total"}));
    EXPECT_EQ(stray->SPMethodName, "Stray");
}

TEST_F(AddEditSPTest, ParameterRowsFollowTheDirectionTable) {
    auto procedure = std::make_shared<SP>();
    procedure->SPName = "p";
    procedure->SPMethodName = "p";
    int direction = 0;
    // Directions run from 1 to 6 and every even one is nullable; the repeated "in" is there to
    // check how a duplicate key is handled.
    for (const char* name : {"in", "out", "both", "result", "other", "in"}) {
        const auto parameter = procedure->SPParameters()->Add(name, "type" + std::to_string(++direction), 3);
        parameter->Direction = direction;
        parameter->IsNullable = direction % 2 == 0;
    }
    frmAddEditSP dialog(context, [this] { return std::make_unique<ScriptedForm>(answers, showings); });
    // No answers are queued, so the form answers Cancel, but lstMain is still filled before it is
    // shown.
    dialog.Display(AddEditSPModes::Add, procedure, theClass);
    const std::vector<SPParameterRow> expected{
        {"in", "in", "Input", "Input", "False", "type1"},
        {"out", "out", "Output", "Output", "True", "type2"},
        {"both", "both", "InputOutput", "In/Out", "False", "type3"},
        {"result", "result", "ReturnValue", "Return", "True", "type4"},
        {"other", "other", "", "", "False", "type5"},
        {"in (6)", "in", "", "", "True", "type6"},
    };
    ASSERT_EQ(dialog.lstMain.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const SPParameterRow& row = dialog.lstMain[i];
        EXPECT_EQ(std::tie(row.Key, row.Text, row.Icon, row.Direction, row.Nullable, row.DataType),
                  std::tie(expected[i].Key, expected[i].Text, expected[i].Icon, expected[i].Direction,
                           expected[i].Nullable, expected[i].DataType))
            << i;
    }
    EXPECT_EQ(procedure->SPParameters()->Count(), 6);
}

// The Qt form, driven while it is up.
class AddEditSPDialogTest : public AddEditSPTest {
protected:
    // Replaces ScriptedForm with the real Qt dialog; the zero-delay timer runs the action only
    // after the modal loop has started, when the form is showing.
    std::int32_t Run(std::int32_t mode, const std::shared_ptr<SP>& procedure,
                     std::function<void(frmAddEditSPDialog&)> action) {
        frmAddEditSP dialog(context, [&] {
            auto form = std::make_unique<frmAddEditSPDialog>();
            // The action is captured by reference, which is fine because Run's parameter lives
            // until Display returns.
            QTimer::singleShot(0, [&, shown = form.get()] { action(*shown); });
            return form;
        });
        return dialog.Display(mode, procedure, theClass);
    }
};

TEST_F(AddEditSPDialogTest, ShowsTheRecordAndTakesTheTypedName) {
    const auto procedure = Procedure("GetOrders;1", "GetOrders");
    // Direction 5 is outside the table, so the second row has no icon, while the first (Direction
    // 1) shows one.
    procedure->SPParameters()->Add("odd", "int4", 3)->Direction = 5;
    const auto result = Run(AddEditSPModes::Add, procedure, [](frmAddEditSPDialog& form) {
        EXPECT_EQ(form.windowTitle(), "Add New Stored Procedure: GetOrders");
        EXPECT_EQ(form.Frame1->title(), "Stored Procedure Properties");
        EXPECT_EQ(form.lblSPName->text(), "GetOrders;1");
        EXPECT_EQ(form.txtMethodName->text(), "GetOrders");
        EXPECT_EQ(form.focusWidget(), form.txtMethodName);
        const QTreeWidgetItem* header = form.lstMain->headerItem();
        EXPECT_EQ(QStringList({header->text(0), header->text(1), header->text(2), header->text(3)}),
                  QStringList({"Parameter Name", "Direction", "Nullable", "Data Type"}));
        ASSERT_EQ(form.lstMain->topLevelItemCount(), 2);
        EXPECT_FALSE(form.lstMain->topLevelItem(0)->icon(0).isNull());
        EXPECT_EQ(form.lstMain->topLevelItem(0)->text(1), "Input");
        EXPECT_TRUE(form.lstMain->topLevelItem(1)->icon(0).isNull());
        EXPECT_EQ(form.lstMain->topLevelItem(1)->text(2), "False");
        EXPECT_TRUE(form.cmdOK->isDefault());
        EXPECT_TRUE(form.cmdAbort->isVisible());
        EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_EQ(form.txtMethodName->accessibleDescription(), "txtMethodName");
        form.txtMethodName->setText("Orders");
        // Return presses the default button cmdOK, so the typed name is taken.
        QTest::keyClick(form.txtMethodName, Qt::Key_Return);
    });
    EXPECT_EQ(result, AddEditSPResults::OK);
    EXPECT_EQ(Methods(), std::vector<std::string>{"Orders"});
}

TEST_F(AddEditSPDialogTest, EscapeIsCancelAndCancelAllHasItsOwnResult) {
    EXPECT_EQ(Run(AddEditSPModes::Add, Procedure("a", "a"),
                  [](frmAddEditSPDialog& form) { QTest::keyClick(&form, Qt::Key_Escape); }),
              AddEditSPResults::Cancel);
    EXPECT_EQ(Run(AddEditSPModes::Add, Procedure("a", "a"),
                  [](frmAddEditSPDialog& form) { form.cmdAbort->click(); }),
              AddEditSPResults::CancelAll);
    EXPECT_TRUE(Methods().empty());
}

TEST_F(AddEditSPDialogTest, InEditModeOkAndCancelTakeThePlacesOfCancelAndCancelAll) {
    // Shows an Add form first to measure where Cancel and Cancel All sit, then checks that in Edit
    // mode OK and Cancel move into those places.
    frmAddEditSPDialog addForm;
    addForm.show();
    const int cancelX = addForm.cmdCancel->x();
    const int abortX = addForm.cmdAbort->x();
    const auto first = Added("First");
    answers.clear();
    Run(AddEditSPModes::Edit, first, [&](frmAddEditSPDialog& form) {
        EXPECT_EQ(form.windowTitle(), "Edit First");
        EXPECT_FALSE(form.cmdAbort->isVisible());
        EXPECT_EQ(form.cmdOK->x(), cancelX);
        EXPECT_EQ(form.cmdCancel->x(), abortX);
        EXPECT_EQ(form.cmdOK->y(), form.cmdCancel->y());
        form.cmdCancel->click();
    });
}

} // namespace
