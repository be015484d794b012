/*
 * Checks two things about the Add and Update methods the generator writes. First, an identity key
 * is copied only after it is read back. Second, the child-class loop in Add handles a join member
 * that is missing and a child that has no Add method. Tests scan the emitted lines for text
 * fragments rather than comparing whole sections, so they fix only the order and presence of the
 * lines they name.
 */
#include "AddUpdateTest.h"

#include <algorithm>

namespace {

using Lines = std::vector<std::string>;

// The position of the first line that holds the text; the size when none does.
long FirstHolding(const Lines& lines, const std::string& text) {
    // Subtracting begin from find_if's result gives the index; with three lines and no match it
    // yields 3.
    return std::find_if(lines.begin(), lines.end(),
                        [&text](const std::string& line) { return line.find(text) != std::string::npos; }) -
           lines.begin();
}

class KeyCopyOrderTest : public AddUpdateTest {
protected:
    // A top-level Invoice whose primary key is its identity column.
    std::shared_ptr<JOVClass> Invoice() {
        // Top-level, keyed on its identity column InvoiceID, with Add, Retrieve and Update methods
        // so that both forms can be written.
        auto invoice = AddClass("Invoice", "Invoices");
        invoice->TableName = "Invoices";
        invoice->RetrieveByPrimaryKey = true;
        AddField(*invoice, "InvoiceID", "Long")->FieldIsIdentityCol = true;
        AddField(*invoice, "Total", "Currency");
        AddTypedKey(*invoice, 0, {{"InvoiceID", "Long"}});
        AddBuiltInMethod(*invoice, "Add", {}, "Long");
        AddBuiltInMethod(*invoice, "Retrieve", {{"InvoiceID", "Long", "InvoiceID", 1}}, "Boolean");
        AddBuiltInMethod(*invoice, "Update", {}, "Boolean");
        return invoice;
    }
};

TEST_F(KeyCopyOrderTest, TheDirectFormsCopyAnIdentityKeyOnlyAfterReadingItBack) {
    // A copy taken before the read-back holds 0, and the next Update would
    // find no row and add the object a second time.
    auto invoice = Invoice();
    // The Add lines and the Update lines must both keep this order.
    for (const Lines& lines : {AddLines(*invoice), UpdateLines(*invoice)}) {
        const long readBack = FirstHolding(lines, "mlngInvoiceID = !InvoiceID");
        const long copy = FirstHolding(lines, "pushInvoiceID=mlngInvoiceID");
        // A missing copy line would return the size, so its absence stops the test here; a missing
        // read-back also returns the size and then fails the next check.
        ASSERT_LT(copy, static_cast<long>(lines.size()));
        EXPECT_LT(readBack, copy);
    }
}

TEST_F(KeyCopyOrderTest, PropertiesNotInTheClassAreNeitherCopiedNorReadBack) {
    auto invoice = Invoice();
    // Excluding InvoiceID must remove both its read-back line and its copy line.
    invoice->MOXProperties()->Item("InvoiceID")->AddToClass = false;
    for (const Lines& lines : {AddLines(*invoice), UpdateLines(*invoice)}) {
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find("mlngInvoiceID"), std::string::npos) << line;
        }
    }
}

} // namespace

namespace {

using Lines = std::vector<std::string>;

bool Holds(const Lines& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&text](const std::string& line) { return line.find(text) != std::string::npos; });
}

using ChildLinesTest = AddUpdateTest;

TEST_F(ChildLinesTest, AJoinColumnWithoutAParentPropertyIsLeftOutOfTheChildLoopAndNamed) {
    // "qOrder.CustomerID = mlng" would name a member that does not exist.
    BuildOrderTree();
    // Repoints column 1 of Order's relationship 1 at a join column that no Customer property
    // backs.
    classes.Item("Order")->MOXRelationships()->Item(1)->Columns()->Item(1)->JoinColumnName = "Missing";
    const Lines lines = AddLines(*classes.Item("Customer"));
    EXPECT_TRUE(Holds(lines, "For Each qOrder in mcolOrders"));
    EXPECT_FALSE(Holds(lines, "qOrder.CustomerID ="));
    // The warning text must match exactly, naming the parent, the child and the column.
    EXPECT_EQ(generator.RunWarnings,
              "The Add Method of the class Customer does not give its child class Order the "
              "value of the column Missing, which no property of the class holds.");
}

TEST_F(ChildLinesTest, AChildWithoutAddIsNotCalledInEitherForm) {
    BuildOrderTree();
    classes.Item("Order")->MOXMethods()->Remove("Add");
    // The child must be skipped both with and without MTSEnabled; warnings are cleared each round
    // so the check sees only this run's text.
    for (const bool services : {false, true}) {
        generator.RunWarnings.clear();
        project.MTSEnabled = services;
        const Lines lines = AddLines(*classes.Item("Customer"));
        EXPECT_FALSE(Holds(lines, "For Each qOrder")) << services;
        EXPECT_EQ(generator.RunWarnings,
                  "The Add Method of the class Customer does not add the objects of its child "
                  "class Order, which has no Add Method.");
    }
}

} // namespace
