/*
 * Drives the class editor's relationship tab without widgets. The tests call its event handlers
 * directly (ItemClick, MouseUp, LostFocus, SetTab and cmdAddRelationship_Click) and read the
 * resulting control state: row Selected, Bold and Tag, button Enabled, tool Visible and Focus.
 * RelationshipTab sets up the child class Orders below Customers, records each popup band the
 * editor asks for, and offers helpers that select rows as a click would. Message boxes land in
 * ui.Boxes, and their answers come from ui.Answers in order. Most tests run a table of cases, and
 * the loop cases build a fresh tab for each case so that popups and relationships never carry
 * over.
 */
#include "ChildClassDatabase.h"
#include "Columns.h"
#include "VbKeys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using VbKeys::LeftButton;
using VbKeys::MiddleButton;
using VbKeys::RightButton;

// The class editor adding Orders below Customer, loaded and showing its
// relationship tab; the popups it asks for are recorded.
struct RelationshipTab : ChildClassDatabase {
    // The popup hook is set before Form_Load and the tab is chosen after it. The load result is
    // kept so that each test can assert it rather than fail inside the constructor.
    RelationshipTab() {
        AddOrder(editor);
        // Records the band name instead of opening a menu, so the popup tests compare a list of
        // names.
        editor.OnPopupMenu = [this](const std::string& band) { Popups.push_back(band); };
        loaded = editor.Form_Load();
        editor.SetTab(1);
    }

    ClassEditorControls& c() { return editor.Controls; }

    // Selects the row of that text alone, as a click does, and runs the
    // list's ItemClick.
    void Click(ListState& list, const std::string& text) {
        // Selection is exclusive, as with a single click: every other row is deselected, and a
        // text with no row leaves the list with nothing selected.
        for (ListRow& row : list.Rows) {
            row.Selected = row.Text == text;
        }
        // The list is told apart by its address; any list other than these two gets its selection
        // changed but no handler run.
        if (&list == &c().lstParentFields) {
            editor.lstParentFields_ItemClick(text);
        } else if (&list == &c().lstFields) {
            editor.lstFields_ItemClick(text);
        }
    }

    // Join rows are selected by Key, which in these tests has the form relationship name, ".",
    // column name, as in "FK_Region.CustRegion".
    void ClickJoin(const std::string& key) {
        for (ListRow& row : c().lstJoins.Rows) {
            row.Selected = row.Key == key;
        }
        editor.lstJoins_ItemClick(key);
    }

    // A relationship to Customers over (column here, column there) pairs.
    void AddRelationship(const std::string& keyName,
                         const std::vector<std::pair<std::string, std::string>>& pairs) {
        // Every pair is added with the type "Long". The relationship goes straight into
        // CurrentClass, so there is no type check, no box and no change flag (the highlight and
        // duplicate tests rely on this). DisplayRelationships then rebuilds lstJoins.
        auto columns = std::make_shared<Columns>(context);
        for (const auto& [column, joinColumn] : pairs) {
            columns->Add(column, "Long", joinColumn, column);
        }
        editor.CurrentClass->MOXRelationships()->Add(keyName, "Customers", columns, keyName);
        editor.Keys().DisplayRelationships();
    }

    static std::vector<std::string> Bold(const ListState& list) {
        std::vector<std::string> texts;
        for (const ListRow& row : list.Rows) {
            if (row.Bold) {
                texts.push_back(row.Text);
            }
        }
        return texts;
    }

    static std::vector<std::string> Texts(const ListState& list) {
        std::vector<std::string> texts;
        for (const ListRow& row : list.Rows) {
            texts.push_back(row.Text);
        }
        return texts;
    }

    // Declared after the base class, so context and connection already exist when the editor is
    // built.
    frmAddEditClass editor{context, connection};
    bool loaded = false;
    std::vector<std::string> Popups;
};

// ---- Enabling the add button ------------------------------------------------

TEST(RelationshipColumns, AClickEnablesTheButtonExactlyWhenTheOtherListHasASelection) {
    RelationshipTab t;
    ASSERT_TRUE(t.loaded);
    EXPECT_THAT(RelationshipTab::Texts(t.c().lstParentFields),
                ElementsAre("CustomerID", "Region", "Code", "Name"));
    EXPECT_TRUE(t.c().cmdAddRelationship.Enabled); // as designed, before the first click

    // Only one side has a selection, so the button turns off.
    t.Click(t.c().lstParentFields, "CustomerID");
    EXPECT_FALSE(t.c().cmdAddRelationship.Enabled);
    t.Click(t.c().lstFields, "CustomerID");
    EXPECT_TRUE(t.c().cmdAddRelationship.Enabled);
    // Changing the parent column keeps both sides selected.
    t.Click(t.c().lstParentFields, "Region");
    EXPECT_TRUE(t.c().cmdAddRelationship.Enabled);

    // Rows[1] is Region, the second row of the parent list above. It is deselected without an
    // event, so the next field click finds no parent selection and turns the button off.
    t.c().lstParentFields.Rows[1].Selected = false;
    t.Click(t.c().lstFields, "CustCode");
    EXPECT_FALSE(t.c().cmdAddRelationship.Enabled);
}

// ---- Highlighting -------------------------------------------------------------

struct HighlightCase {
    std::string Row;
    std::vector<std::string> ParentBold;
    std::vector<std::string> FieldsBold;
};

// Every row of a relationship shows all its pairs; each click first clears
// the pairs of the relationship clicked before. A name holding "." is found
// by the name its rows carry; a column the table no longer has leaves its
// side normal.
TEST(RelationshipHighlight, ARowShowsEveryColumnPairOfItsRelationshipInBold) {
    RelationshipTab t;
    ASSERT_TRUE(t.loaded);
    // FK_Region joins two pairs, CustRegion to Region and CustCode to Code. The relationship name
    // FK.Orders.Customer holds dots, and Gone is not a column of Orders.
    t.AddRelationship("FK_Region", {{"CustRegion", "Region"}, {"CustCode", "Code"}});
    t.AddRelationship("FK.Orders.Customer", {{"CustomerID", "CustomerID"}});
    t.AddRelationship("FK_Old", {{"Gone", "Name"}});
    // The third case clicks FK_Region's other row after FK.Orders.Customer. It gets the same two
    // pairs as the first case, and CustomerID from the click before is no longer bold.
    const std::vector<HighlightCase> cases{
        {"FK_Region.CustRegion", {"Region", "Code"}, {"CustRegion", "CustCode"}},
        {"FK.Orders.Customer.CustomerID", {"CustomerID"}, {"CustomerID"}},
        {"FK_Region.CustCode", {"Region", "Code"}, {"CustRegion", "CustCode"}},
        {"FK_Old.Gone", {"Name"}, {}},
    };
    for (const HighlightCase& c : cases) {
        t.ClickJoin(c.Row);
        EXPECT_EQ(RelationshipTab::Bold(t.c().lstParentFields), c.ParentBold) << c.Row;
        EXPECT_EQ(RelationshipTab::Bold(t.c().lstFields), c.FieldsBold) << c.Row;
    }
    // Highlighting alone leaves the class unchanged.
    EXPECT_FALSE(t.editor.ClassChanged());
}

TEST(RelationshipHighlight, LeavingTheListClearsTheBoldRows) {
    RelationshipTab t;
    ASSERT_TRUE(t.loaded);
    t.AddRelationship("FK_Region", {{"CustRegion", "Region"}, {"CustCode", "Code"}});
    t.ClickJoin("FK_Region.CustCode");
    ASSERT_EQ(RelationshipTab::Bold(t.c().lstFields).size(), 2U);

    t.editor.lstJoins_LostFocus();

    EXPECT_THAT(RelationshipTab::Bold(t.c().lstParentFields), IsEmpty());
    EXPECT_THAT(RelationshipTab::Bold(t.c().lstFields), IsEmpty());
}

// Coming back to the tab highlights the selected relationship again; without
// a selected row nothing becomes bold.
TEST(RelationshipHighlight, TheRelationshipTabHighlightsTheSelectedRow) {
    RelationshipTab t;
    ASSERT_TRUE(t.loaded);
    t.AddRelationship("FK_Region", {{"CustRegion", "Region"}, {"CustCode", "Code"}});
    // There is no selected join row yet, so coming back to the tab puts nothing in bold.
    t.editor.SetTab(0);
    t.editor.SetTab(1);
    EXPECT_THAT(RelationshipTab::Bold(t.c().lstFields), IsEmpty());

    // With a single relationship of two pairs, Rows[1] is one of FK_Region's two rows; either
    // brings out both pairs.
    t.c().lstJoins.Rows[1].Selected = true;
    t.editor.SetTab(0);
    t.editor.SetTab(1);

    EXPECT_EQ(t.c().Focus, "lstJoins");
    EXPECT_THAT(RelationshipTab::Bold(t.c().lstFields), ElementsAre("CustRegion", "CustCode"));
}

// ---- The popup ------------------------------------------------------------------

struct PopupCase {
    // Button is a VbKeys button value. RowSelected decides whether the only join row is selected
    // before the mouse-up. Popups holds the expected recorded bands, and DeleteShown the expected
    // visibility of the delete tool.
    int Button;
    bool RowSelected;
    std::vector<std::string> Popups;
    bool DeleteShown;
};

// Only the right button opens it; the delete tool shows only with a row.
TEST(RelationshipPopup, TheRightButtonOpensTheBandWithTheToolsForTheSelection) {
    const std::vector<PopupCase> cases{
        {RightButton, false, {"popRelationships"}, false},
        {RightButton, true, {"popRelationships"}, true},
        {LeftButton, true, {}, true},
        {MiddleButton, true, {}, true},
    };
    for (const PopupCase& c : cases) {
        RelationshipTab t;
        ASSERT_TRUE(t.loaded);
        t.AddRelationship("FK_Customer", {{"CustomerID", "CustomerID"}});
        // Both tools are preset opposite to the right-button result, so any change the handler
        // makes shows. Left and middle clicks must leave the delete tool as preset and the get
        // tool hidden.
        t.c().lstJoins.Rows[0].Selected = c.RowSelected;
        t.c().FindTool("DeleteRelationship")->Visible = true;
        t.c().FindTool("GetNewRelationships")->Visible = false;

        // The mouse-up is handed the button, a second argument of 0 and the point 100,100.
        t.editor.lstJoins_MouseUp(c.Button, 0, 100, 100);

        EXPECT_EQ(t.Popups, c.Popups) << c.Button << c.RowSelected;
        EXPECT_EQ(t.c().FindTool("DeleteRelationship")->Visible, c.DeleteShown) << c.Button << c.RowSelected;
        EXPECT_EQ(t.c().FindTool("GetNewRelationships")->Visible, c.Button == RightButton);
    }
}

// ---- Relationships by hand ---------------------------------------------------

TEST(AddRelationship, NeedsAColumnSelectedInBothLists) {
    // Each side is tried alone, on a fresh tab, with the other list empty.
    for (const bool parentSide : {true, false}) {
        RelationshipTab t;
        ASSERT_TRUE(t.loaded);
        t.Click(parentSide ? t.c().lstParentFields : t.c().lstFields, "CustomerID");

        t.editor.cmdAddRelationship_Click();

        EXPECT_EQ(t.editor.CurrentClass->MOXRelationships()->Count(), 0);
        EXPECT_THAT(t.c().lstJoins.Rows, IsEmpty());
        // A missing selection is ignored silently, with no box.
        EXPECT_THAT(t.ui.Boxes, IsEmpty());
        EXPECT_FALSE(t.editor.ClassChanged());
    }
}

// The first relationship of a child class shows in the list, can be
// highlighted by its row, and lets the class be committed.
TEST(AddRelationship, JoinsTheTwoSelectedColumnsAndEnablesOK) {
    RelationshipTab t;
    ASSERT_TRUE(t.loaded);
    EXPECT_FALSE(t.c().cmdOK.Enabled);
    t.Click(t.c().lstParentFields, "Code");
    t.Click(t.c().lstFields, "CustCode");

    t.editor.cmdAddRelationship_Click();

    EXPECT_THAT(t.ui.Boxes, IsEmpty());
    // The key runs parent table and column, then "=", then child table and column; the row text
    // shows the child side first.
    const std::string key = "Customers:Code=Orders:CustCode";
    const auto relationship = t.editor.CurrentClass->MOXRelationships()->Item(key);
    ASSERT_TRUE(relationship);
    EXPECT_EQ(relationship->KeyName, key);
    EXPECT_EQ(relationship->ParentTableName, "Customers");
    ASSERT_EQ(relationship->Columns()->Count(), 1);
    const auto column = relationship->Columns()->Item("CustCode");
    EXPECT_EQ(column->ColumnName, "CustCode");
    EXPECT_EQ(column->JoinColumnName, "Code");
    // The data type is copied from the Tag of CustCode's row, index 3 in lstFields.
    EXPECT_EQ(column->ColumnDataType, t.c().lstFields.Rows[3].Tag);
    ASSERT_EQ(t.c().lstJoins.Rows.size(), 1U);
    EXPECT_EQ(t.c().lstJoins.Rows[0].Text, "Orders.CustCode=Customers.Code");
    EXPECT_TRUE(t.c().cmdOK.Enabled);
    EXPECT_TRUE(t.editor.ClassChanged());

    // The new row's key highlights the one pair just as the hand-added relationships do.
    t.ClickJoin(t.c().lstJoins.Rows[0].Key);
    EXPECT_THAT(RelationshipTab::Bold(t.c().lstParentFields), ElementsAre("Code"));
    EXPECT_THAT(RelationshipTab::Bold(t.c().lstFields), ElementsAre("CustCode"));
}

// Columns of different types ask first; only OK joins them.
TEST(AddRelationship, AsksBeforeJoiningColumnsOfDifferentTypes) {
    // Cancel and then OK are each tried on a fresh tab.
    for (const MsgResult answer : {MsgResult::Cancel, MsgResult::OK}) {
        RelationshipTab t;
        ASSERT_TRUE(t.loaded);
        t.Click(t.c().lstParentFields, "Name");
        t.Click(t.c().lstFields, "CustomerID");
        // Rows[3] of the parent list is Name and Rows[1] of lstFields is CustomerID; their Tags
        // hold the types the box quotes.
        const std::string parentType = t.c().lstParentFields.Rows[3].Tag;
        const std::string fieldType = t.c().lstFields.Rows[1].Tag;
        ASSERT_NE(parentType, fieldType);
        t.ui.Answers = {answer};

        t.editor.cmdAddRelationship_Click();

        ASSERT_EQ(t.ui.Boxes.size(), 1U);
        const MessageBoxRequest& box = t.ui.Boxes[0];
        EXPECT_EQ(box.Title, "Data Type Mismatch");
        EXPECT_EQ(box.Text, "Warning: The Data Type of the Parent Field is '" + parentType +
                                "' and the related field Data Type in this class is '" + fieldType +
                                "'.\r\nAre you sure you want to create a mismatched join?");
        EXPECT_EQ(box.Buttons, MsgButtons::OKCancel);
        EXPECT_EQ(box.Icon, MsgIcon::None);
        // With OK and Cancel, default button 2 makes Cancel the default.
        EXPECT_EQ(box.DefaultButton, 2);
        const bool joined = answer == MsgResult::OK;
        EXPECT_EQ(t.editor.CurrentClass->MOXRelationships()->Count(), joined ? 1 : 0);
        EXPECT_EQ(t.c().lstJoins.Rows.size(), joined ? 1U : 0U);
        // The class counts as changed only when the join is made.
        EXPECT_EQ(t.editor.ClassChanged(), joined);
    }
}

// The same pair again is refused with a box; the dialog counts as changed
// all the same.
TEST(AddRelationship, RefusesThePairOfARelationshipItHolds) {
    RelationshipTab t;
    ASSERT_TRUE(t.loaded);
    // The key and pair match what the button would build for CustomerID to CustomerID, so the
    // later click finds it already there.
    t.AddRelationship("Customers:CustomerID=Orders:CustomerID", {{"CustomerID", "CustomerID"}});
    t.Click(t.c().lstParentFields, "CustomerID");
    t.Click(t.c().lstFields, "CustomerID");
    // The helper adds the relationship without marking the class changed, so the flag after the
    // click comes from the refused click itself.
    ASSERT_FALSE(t.editor.ClassChanged());

    t.editor.cmdAddRelationship_Click();

    ASSERT_EQ(t.ui.Boxes.size(), 1U);
    EXPECT_EQ(t.ui.Boxes[0].Title, "Duplicate Relationship");
    EXPECT_EQ(t.ui.Boxes[0].Text, "Unable to add relationship. The relationship already exists.");
    EXPECT_EQ(t.ui.Boxes[0].Icon, MsgIcon::Information);
    EXPECT_EQ(t.editor.CurrentClass->MOXRelationships()->Count(), 1);
    EXPECT_EQ(t.c().lstJoins.Rows.size(), 1U);
    EXPECT_TRUE(t.editor.ClassChanged());
}

} // namespace
