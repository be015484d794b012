/*
 * Exercises the lookup tab of the field properties form on the fixture's UnitPrice property, whose
 * stored lookup joins PriceBands on BandID and shows Name as BandName. Open builds a fresh form
 * with the field and class set before Form_Load; Pick selects a combo item by exact text,
 * PickTable also fires the table click, Row finds a list row by its field name, and LookupNames
 * reads back what OK stored. The tests cover redisplay, alias checks, what OK writes or keeps,
 * clashing names and data sources that cannot be read.
 */
#include "FieldPropertiesUnderTest.h"
#include "frmFieldProperties.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

// The lookup tab of UnitPrice: PriceBands joined on BandID, its column Name
// under the alias BandName.
namespace {

using testing::ElementsAre;
using Strings = std::vector<std::string>;

class LookupSettings : public testing::Test {
protected:
    // Replaces any earlier form, and sets Field, Class and EditLookups before Form_Load runs.
    frmFieldProperties& Open() {
        form = std::make_unique<frmFieldProperties>(fixture.context, fixture.connection);
        form->Field = price;
        form->Class = fixture.Class;
        form->EditLookups = true;
        form->Form_Load();
        return *form;
    }

    // FAIL returns from this helper only, leaving ListIndex unchanged; the calling test goes on
    // and is marked failed.
    static void Pick(FormCombo& combo, const std::string& text) {
        for (std::size_t i = 0; i < combo.Items.size(); ++i) {
            if (combo.Items[i].Text == text) {
                combo.ListIndex = static_cast<int>(i);
                return;
            }
        }
        FAIL() << text;
    }

    void PickTable(const std::string& text) {
        Pick(form->cmbTable, text);
        form->cmbTable_Click();
    }

    // Throws for a field name with no row, which fails the test instead of handing back a
    // reference to nothing.
    LookupRow& Row(const std::string& fieldName) {
        for (LookupRow& row : form->lstFields.Rows) {
            if (row.FieldName == fieldName) {
                return row;
            }
        }
        throw std::runtime_error(fieldName);
    }

    // Each stored lookup field as alias=field:type, for instance BandName=Name:String.
    Strings LookupNames() const {
        Strings names;
        for (const auto& lookup : *price->MOXLookupFields()) {
            names.push_back(lookup->PropertyName + "=" + lookup->FieldName + ":" + lookup->FieldDataType);
        }
        return names;
    }

    FieldPropertiesUnderTest fixture;
    // Declared after fixture, so the fixture is built first and holds the class this property is
    // read from.
    std::shared_ptr<MOXProperty> price = fixture.Property("UnitPrice");
    std::unique_ptr<frmFieldProperties> form;
};

TEST_F(LookupSettings, TheStoredLookupIsShownAgain) {
    Open();
    EXPECT_EQ(form->cmbTable.Items.at(form->cmbTable.ListIndex).Text, "PriceBands");
    EXPECT_EQ(form->cmbTable.Items.front().Text, "<none>");
    EXPECT_EQ(form->cmbField.Items.at(form->cmbField.ListIndex).Text, "BandID");
    EXPECT_TRUE(form->lstFields.Enabled);
    EXPECT_EQ(Row("Name").Text, "BandName");
    EXPECT_TRUE(Row("Name").Checked);
    EXPECT_FALSE(Row("BandCode").Checked);
    EXPECT_TRUE(fixture.ui.Boxes.empty());
}

TEST_F(LookupSettings, TheAliasCheck) {
    struct AliasCase {
        std::string Text;
        bool Accepted;
    } const cases[] = {{"Unit Price", false}, {"", false},    {"a.b", false}, {"!!", false},
                       {"UnitPrice!", true},  {"Band", true}, {"(Band", true}};
    Open();
    // The cases run in order on row 0, so each accepted text becomes that row's alias before the
    // next edit.
    for (const AliasCase& c : cases) {
        fixture.ui.Boxes.clear();
        EXPECT_EQ(form->lstFields_AfterLabelEdit(0, c.Text), c.Accepted) << c.Text;
        EXPECT_EQ(form->lstFields.Rows[0].Text, c.Accepted ? c.Text : form->lstFields.Rows[0].Text);
        if (c.Accepted) {
            EXPECT_TRUE(fixture.ui.Boxes.empty()) << c.Text;
        } else {
            ASSERT_EQ(fixture.ui.Boxes.size(), 1U) << c.Text;
            EXPECT_EQ(fixture.ui.Boxes[0].Title, "Invalid Property Name");
            EXPECT_EQ(fixture.ui.Boxes[0].Text, "Invalid Property Name. Please enter a valid name.");
            EXPECT_EQ(fixture.ui.Boxes[0].Icon, MsgIcon::Information);
        }
    }
    // Reads the alias the loop left, (Band, so a rejected edit can be compared with it.
    const std::string before = form->lstFields.Rows[0].Text;
    EXPECT_FALSE(form->lstFields_AfterLabelEdit(0, "Unit Price"));
    EXPECT_EQ(form->lstFields.Rows[0].Text, before);
}

TEST_F(LookupSettings, OKWritesTheTickedRowsUnderTheirAliases) {
    Open();
    form->SetValue(form->chkUseOuterJoin, 1);
    Row("BandCode").Checked = true;
    // Row 1 is BandCode, so its alias Code! becomes both a stored lookup field and a class member.
    form->lstFields_AfterLabelEdit(1, "Code!");
    form->cmdOK_Click();
    EXPECT_TRUE(form->Hidden);
    EXPECT_THAT(LookupNames(), ElementsAre("BandName=Name:String", "Code!=BandCode:String"));
    EXPECT_TRUE(price->LookupUseOuterJoin);
    EXPECT_NE(fixture.Class->MOXMembers()->Item("Code!"), nullptr);
}

TEST_F(LookupSettings, TheJoinNoneKeepsTheJoinAndRemovesTheFields) {
    price->LookupUseOuterJoin = true;
    Open();
    Pick(form->cmbField, "<none>");
    form->cmbField_Click();
    EXPECT_FALSE(form->lstFields.Enabled);
    form->SetValue(form->chkUseOuterJoin, 0);
    form->cmdOK_Click();
    EXPECT_EQ(price->LookupTable, "PriceBands");
    EXPECT_EQ(price->LookupJoinField, "BandID");
    EXPECT_TRUE(price->LookupUseOuterJoin);
    EXPECT_TRUE(LookupNames().empty());
    EXPECT_EQ(fixture.Class->MOXMembers()->Item("BandName"), nullptr);
}

TEST_F(LookupSettings, TheTableNoneClearsTheLookupAndFreesItsNames) {
    price->LookupUseOuterJoin = true;
    Open();
    PickTable("<none>");
    EXPECT_EQ(form->cmbField.Items.size(), 1U);
    EXPECT_TRUE(form->lstFields.Rows.empty());
    form->cmdOK_Click();
    EXPECT_EQ(price->LookupTable, "");
    EXPECT_EQ(price->LookupJoinField, "");
    EXPECT_FALSE(price->LookupUseOuterJoin);
    EXPECT_TRUE(LookupNames().empty());
    EXPECT_EQ(fixture.Class->MOXMembers()->Item("BandName"), nullptr);
}

// Nothing is written when a name clashes: not the lookup, not the rename,
// not the other settings.
TEST_F(LookupSettings, AClashingAliasChangesNothing) {
    struct ClashCase {
        std::string Name;
        std::string NameAlias;
        std::string CodeAlias;
    } const cases[] = {{"UnitPrice", "Retrieve", "Code"},
                       {"UnitPrice", "Code", "code"},
                       {"UnitPrice", "BandName", "UnitPrice"},
                       {"ListPrice", "ListPrice", "Code"}};
    for (const ClashCase& c : cases) {
        // Snapshots are taken before each case's form opens, so the checks below compare against
        // the state that case started from.
        const Strings properties = fixture.PropertyNames();
        const Strings members = fixture.MemberNames();
        Open();
        fixture.ui.Boxes.clear();
        form->txtPropertyName.Text = c.Name;
        // Unticking Get checks that even settings unrelated to the names are left unwritten.
        form->SetValue(form->chkPropertyGet, 0);
        Row("BandCode").Checked = true;
        form->lstFields_AfterLabelEdit(0, c.NameAlias);
        form->lstFields_AfterLabelEdit(1, c.CodeAlias);
        form->cmdOK_Click();
        EXPECT_FALSE(form->Hidden) << c.NameAlias;
        EXPECT_THAT(fixture.BoxTitles(), ElementsAre("Duplicate Member Name")) << c.NameAlias;
        EXPECT_EQ(fixture.PropertyNames(), properties);
        EXPECT_EQ(fixture.MemberNames(), members);
        EXPECT_THAT(LookupNames(), ElementsAre("BandName=Name:String"));
        EXPECT_EQ(price->PropertyName, "UnitPrice");
        EXPECT_TRUE(price->PropertyGet);
    }
}

// A rename to one of its own aliases frees the alias first.
TEST_F(LookupSettings, ARenameToItsOwnAliasWorks) {
    Open();
    // The new property name BandName is the alias the lookup field holds until the edit below
    // renames it to Band; both names end up as members.
    form->txtPropertyName.Text = "BandName";
    form->lstFields_AfterLabelEdit(0, "Band");
    form->cmdOK_Click();
    EXPECT_TRUE(form->Hidden);
    EXPECT_EQ(fixture.Property("BandName"), price);
    EXPECT_THAT(LookupNames(), ElementsAre("Band=Name:String"));
    EXPECT_NE(fixture.Class->MOXMembers()->Item("Band"), nullptr);
    EXPECT_NE(fixture.Class->MOXMembers()->Item("BandName"), nullptr);
}

TEST_F(LookupSettings, PickingTheFirstTableAgainShowsTheStoredAliases) {
    Open();
    form->lstFields_AfterLabelEdit(0, "Changed");
    Row("BandCode").Checked = true;
    // Picking another table defaults its join to ProductID and drops the alias edit and the tick
    // made above; picking PriceBands again shows the stored settings.
    PickTable("Products");
    EXPECT_EQ(form->cmbField.Items.at(form->cmbField.ListIndex).Text, "ProductID");
    PickTable("PriceBands");
    EXPECT_EQ(Row("Name").Text, "BandName");
    EXPECT_TRUE(Row("Name").Checked);
    EXPECT_FALSE(Row("BandCode").Checked);
}

TEST_F(LookupSettings, AStoredTableTheSourceLacksShowsNone) {
    // The stored table is dropped before the load, so the table combo falls back to item 0 without
    // a box, and OK clears the lookup and its member name.
    fixture.connection.Connection().Execute("DROP TABLE PriceBands");
    Open();
    EXPECT_EQ(form->cmbTable.ListIndex, 0);
    EXPECT_TRUE(fixture.ui.Boxes.empty());
    form->cmdOK_Click();
    EXPECT_EQ(price->LookupTable, "");
    EXPECT_EQ(fixture.Class->MOXMembers()->Item("BandName"), nullptr);
}

TEST_F(LookupSettings, ColumnsThatCannotBeReadAreReported) {
    Open();
    // Dropped after the load, so the table is still listed; reading its columns then fails with
    // one box and leaves the join combo with one item and a disabled column list.
    fixture.connection.Connection().Execute("DROP TABLE PriceBands");
    fixture.ui.Boxes.clear();
    PickTable("PriceBands");
    EXPECT_EQ(fixture.ui.Boxes.size(), 1U);
    EXPECT_EQ(form->cmbField.Items.size(), 1U);
    EXPECT_TRUE(form->lstFields.Rows.empty());
    EXPECT_FALSE(form->lstFields.Enabled);
}

// A data source that cannot be read loses nothing of the stored lookup:
// a closed connection lists no table, a broken view gives no columns.
TEST_F(LookupSettings, ALookupTheLoadCouldNotReadIsKept) {
    // Runs once with the connection closed, which shows one box for the table list, and once with
    // PriceBands a view over a dropped table, which loads with no box; in both runs the list has
    // no rows.
    for (const bool closed : {true, false}) {
        FieldPropertiesUnderTest other;
        const auto stored = other.Property("UnitPrice");
        if (closed) {
            other.connection.Connection().Close();
        } else {
            other.connection.Connection().Execute("DROP TABLE PriceBands");
            other.connection.Connection().Execute("CREATE TABLE Gone (BandID INTEGER)");
            other.connection.Connection().Execute("CREATE VIEW PriceBands AS SELECT * FROM Gone");
            other.connection.Connection().Execute("DROP TABLE Gone");
        }
        frmFieldProperties unread(other.context, other.connection);
        unread.Field = stored;
        unread.Class = other.Class;
        unread.Form_Load();
        EXPECT_EQ(other.ui.Boxes.size(), closed ? 1U : 0U) << "the table list's error report";
        EXPECT_TRUE(unread.lstFields.Rows.empty());
        unread.txtPropertyName.Text = "Price";
        // OK with nothing read still writes the rename but keeps the stored table, join field,
        // lookup field and its member name BandName.
        unread.cmdOK_Click();
        EXPECT_TRUE(unread.Hidden);
        EXPECT_EQ(stored->PropertyName, "Price");
        EXPECT_EQ(stored->LookupTable, "PriceBands");
        EXPECT_EQ(stored->LookupJoinField, "BandID");
        ASSERT_EQ(stored->MOXLookupFields()->Count(), 1);
        EXPECT_NE(other.Class->MOXMembers()->Item("BandName"), nullptr);
        EXPECT_NE(other.Class->MOXMembers()->Item("Price"), nullptr);
    }
}

TEST_F(LookupSettings, EscIsTheListsWhileItHasTheFocus) {
    Open();
    // CancelButton is cleared while the column list has the focus and set again when it leaves.
    EXPECT_TRUE(form->CancelButton);
    form->lstFields_GotFocus();
    EXPECT_FALSE(form->CancelButton);
    form->lstFields_LostFocus();
    EXPECT_TRUE(form->CancelButton);
}

} // namespace
