/*
 * Checks the lines WriteDirectAssignments emits to store a class's properties, in its Add form or
 * its Update form. A table of cases varies the data type, the field name, change tracking and the
 * connection string. For each row, one parameterized test builds an Item class with a single
 * property named Value and compares the emitted texts. Two fixed tests then cover which properties
 * of a class are written or guarded, and how member names follow the project's prefixes. Each test
 * sets the project's switches before it builds the class and calls the writer.
 */
#include "AddUpdateTest.h"

#include <ostream>

namespace {

using Lines = std::vector<std::string>;

// JetProject picks between these two connection strings; the cases expect the trailing workaround
// comment on String lines only under Jet.
constexpr const char* Jet = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=orders.mdb";
constexpr const char* SqlServer = "Provider=SQLOLEDB;Data Source=desk";

// One row of the table: the project settings, the property's type and column, and the exact lines
// expected.
struct AssignmentCase {
    std::string DataType;
    std::string FieldName;
    // Becomes TrackPropertyChanges; when set, every expected row wraps its assignment in If
    // mblnzValue, the change flag made of m, the Boolean prefix bln, a z and the property name.
    bool Guarded;
    bool JetProject;
    // Add or Update; for a Variant it decides between the empty-string test (Add) and the IsNull
    // test (Update).
    DirectStore Store;
    // Level 2 shows as eight leading blanks, and each nested If body adds four more.
    Lines Expected; // at two levels, the writers' level for an unindented row
};

// gtest prints a failing parameter with this, so the second row reads "Variant on Line Notes,
// guarded, Jet, Add".
std::ostream& operator<<(std::ostream& out, const AssignmentCase& c) {
    return out << c.DataType << " on " << c.FieldName << (c.Guarded ? ", guarded" : "")
               << (c.JetProject ? ", Jet" : "") << (c.Store == DirectStore::Add ? ", Add" : ", Update");
}

// Plain field names are written as !Name, while names with a blank or a leading digit ("Line
// Notes", "2ndNote", "Unit Price") go through adoRS("..."). Members are m, the type's prefix and
// Value: mvntValue for Variant, mobjValue for Object, and mvarValue for an empty type or
// StdPicture.
const std::vector<AssignmentCase> AssignmentCases{
    // Variant: Add tests for an empty string, Update for Null.
    {"Variant",
     "Notes",
     false,
     false,
     DirectStore::Add,
     {"        If IsObject(mvntValue) Then",
      "            !Notes = IIF(mvntValue Is Nothing, Null, mvntValue)", "        Else",
      "            !Notes = IIF(mvntValue = \"\", Null, mvntValue)", "        End If"}},
    {"Variant",
     "Line Notes",
     true,
     true,
     DirectStore::Add,
     {"        If mblnzValue Then", "            If IsObject(mvntValue) Then",
      "                adoRS(\"Line Notes\") = IIF(mvntValue Is Nothing, Null, mvntValue)",
      "            Else", "                adoRS(\"Line Notes\") = IIF(mvntValue = \"\", Null, mvntValue)",
      "            End If", "        End If"}},
    {"Variant",
     "Notes",
     false,
     true,
     DirectStore::Update,
     {"        If IsObject(mvntValue) Then",
      "            !Notes = IIF(mvntValue Is Nothing, Null, mvntValue)", "        Else",
      "            !Notes = IIF(IsNull(mvntValue), Null, mvntValue)", "        End If"}},
    {"Variant",
     "2ndNote",
     true,
     false,
     DirectStore::Update,
     {"        If mblnzValue Then", "            If IsObject(mvntValue) Then",
      "                adoRS(\"2ndNote\") = IIF(mvntValue Is Nothing, Null, mvntValue)", "            Else",
      "                adoRS(\"2ndNote\") = IIF(IsNull(mvntValue), Null, mvntValue)", "            End If",
      "        End If"}},
    // A property without a type is declared Variant and stored as one.
    {"",
     "Notes",
     false,
     false,
     DirectStore::Update,
     {"        If IsObject(mvarValue) Then",
      "            !Notes = IIF(mvarValue Is Nothing, Null, mvarValue)", "        Else",
      "            !Notes = IIF(IsNull(mvarValue), Null, mvarValue)", "        End If"}},
    // Objects: only Update's bracketed line has the blank before the comma.
    {"StdPicture",
     "Logo",
     false,
     true,
     DirectStore::Add,
     {"        !Logo = IIF(mvarValue Is Nothing, Null, mvarValue)"}},
    {"StdPicture",
     "Company Logo",
     true,
     false,
     DirectStore::Add,
     {"        If mblnzValue Then adoRS(\"Company Logo\") = IIF(mvarValue Is Nothing, Null, mvarValue)"}},
    {"Object",
     "Logo",
     true,
     false,
     DirectStore::Update,
     {"        If mblnzValue Then !Logo = IIF(mobjValue Is Nothing, Null, mobjValue)"}},
    {"StdPicture",
     "Company Logo",
     false,
     false,
     DirectStore::Update,
     {"        adoRS(\"Company Logo\") = IIF(mvarValue Is Nothing , Null, mvarValue)"}},
    // Strings: Jet gets the workaround, four blanks after adoRS(...), five after !.
    {"String",
     "Name",
     false,
     true,
     DirectStore::Add,
     {"        !Name = IIF(mstrValue = \"\", \"\", mstrValue)     'Workaround for Bug"}},
    {"String",
     "Customer Name",
     true,
     true,
     DirectStore::Update,
     {"        If mblnzValue Then adoRS(\"Customer Name\") = IIF(mstrValue = \"\", \"\", mstrValue)    "
      "'Workaround "
      "for Bug"}},
    {"String",
     "Customer Name",
     true,
     false,
     DirectStore::Add,
     {"        If mblnzValue Then adoRS(\"Customer Name\") = mstrValue"}},
    {"String", "Name", false, false, DirectStore::Update, {"        !Name = mstrValue"}},
    // Plain types are assigned as they are, Jet or not.
    {"Long", "Quantity", false, true, DirectStore::Add, {"        !Quantity = mlngValue"}},
    {"Date",
     "2ndDate",
     true,
     true,
     DirectStore::Update,
     {"        If mblnzValue Then adoRS(\"2ndDate\") = mdtmValue"}},
    {"Boolean", "Active", true, false, DirectStore::Add, {"        If mblnzValue Then !Active = mblnValue"}},
    {"Currency",
     "Unit Price",
     false,
     false,
     DirectStore::Update,
     {"        adoRS(\"Unit Price\") = mcurValue"}},
};

// AddUpdateTest fixture that takes one AssignmentCase per test instance.
class AssignmentRule : public AddUpdateTest, public ::testing::WithParamInterface<AssignmentCase> {};

TEST_P(AssignmentRule, WritesTheTypeClassesLines) {
    const AssignmentCase& c = GetParam();
    // The switches are set before the class is built and written, so the writer sees this row's
    // settings.
    project.TrackPropertyChanges = c.Guarded;
    project.SetConnectionString(c.JetProject ? Jet : SqlServer);
    auto item = AddClass("Item", "Items");
    // Naming the property Value fixes every member name, so only the column differs from row to
    // row.
    AddProperty(*item, "Value", c.DataType, [&c](MOXProperty& p) { p.FieldName = c.FieldName; });

    MOXOutputs lines = generator.NewOutputs();
    // Writes at level 2, which every Expected row shows as eight leading blanks.
    generator.WriteDirectAssignments(lines, *item, c.Store, 2);
    EXPECT_EQ(Texts(lines), c.Expected);
}

// One test instance per table row, named by its index.
INSTANTIATE_TEST_SUITE_P(TypeClasses, AssignmentRule, ::testing::ValuesIn(AssignmentCases));

using DirectAssignmentsTest = AddUpdateTest;

// Properties that no field backs, that the class leaves out, or that have no
// Let are not written; a relationship column is written by Add even without
// a Let and never under its change flag.
TEST_F(DirectAssignmentsTest, WhichPropertiesAreWrittenAndWhichAreGuarded) {
    project.TrackPropertyChanges = true;
    // Order names Customer as its parent class.
    auto order = AddClass("Order", "Orders", "Customer");
    // No field is set, so this property has no column and is not written.
    AddProperty(*order, "Unbacked", "Long");
    AddField(*order, "Excluded", "Long")->AddToClass = false;
    AddField(*order, "ReadOnly", "Long")->PropertyLetSet = false;
    // It has no Let, yet the Customers relationship below makes it a join column, so Add writes
    // it, unguarded.
    AddField(*order, "CustomerID", "Long")->PropertyLetSet = false;
    // Has a Let and a relationship, so both forms write it, never under mblnzShipperID.
    AddField(*order, "ShipperID", "Long");
    // An ordinary column, so both forms guard it with its change flag.
    AddField(*order, "Freight", "Currency");
    AddRelationship(*order, "Customers", {{"CustomerID", "CustomerID"}});
    AddRelationship(*order, "Shippers", {{"ShipperID", "ShipperID"}});

    MOXOutputs add = generator.NewOutputs();
    generator.WriteDirectAssignments(add, *order, DirectStore::Add, 2);
    EXPECT_EQ(Texts(add), (Lines{"        !CustomerID = mlngCustomerID", "        !ShipperID = mlngShipperID",
                                 "        If mblnzFreight Then !Freight = mcurFreight"}));

    MOXOutputs update = generator.NewOutputs();
    // Level 3 gives twelve blanks; Update leaves out CustomerID because it has no Let.
    generator.WriteDirectAssignments(update, *order, DirectStore::Update, 3);
    EXPECT_EQ(Texts(update), (Lines{"            !ShipperID = mlngShipperID",
                                    "            If mblnzFreight Then !Freight = mcurFreight"}));
}

TEST_F(DirectAssignmentsTest, TheMembersFollowTheProjectsPrefixes) {
    // An empty String prefix yields the member mvarName, as an empty type does.
    project.PrefixString = "";
    // The change flag takes the Boolean prefix: m, f, z and the name give mfzName.
    project.PrefixBoolean = "f";
    project.TrackPropertyChanges = true;
    auto item = AddClass("Item", "Items");
    AddField(*item, "Name", "String");
    MOXOutputs lines = generator.NewOutputs();
    generator.WriteDirectAssignments(lines, *item, DirectStore::Add, 2);
    EXPECT_EQ(Texts(lines), (Lines{"        If mfzName Then !Name = mvarName"}));
}

} // namespace
