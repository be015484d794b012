/*
 * Tests the stored procedure picker. frmPickSP shows a modal frmPickSPDialog that lists the
 * connection's procedures, then returns an SPs collection built from them. Pick queues a
 * zero-delay timer before calling PickStoredProcedures, so the callback runs inside the dialog's
 * modal loop. There it records the listed rows, runs the scripted actions in order and presses
 * Cancel if the dialog is still open, setting stillOpen. Procedures are created on a real
 * PostgreSQL or SQLite database through Connect. The last test shows the dialog by itself.
 */
#include "PickSPDialog.h"
#include "ProgramParts.h"
#include "TestDatabases.h"
#include "Twips.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using TestDatabases::Kind;

// What the person does once the picker is up.
using PickerAction = std::function<void(frmPickSPDialog&)>;

// Returns the first row whose text matches exactly, or null when none does.
QTreeWidgetItem* ItemNamed(const frmPickSPDialog& form, const QString& name) {
    const auto found = form.lstSPs->findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.front();
}

// Adds each named row to the selection without clearing the rows already selected.
void Select(frmPickSPDialog& form, const QStringList& names) {
    for (const QString& name : names) {
        ItemNamed(form, name)->setSelected(true);
    }
}

// The point is in the viewport's coordinates, not the list's.
void DoubleClick(frmPickSPDialog& form, QPoint where) {
    QTest::mouseDClick(form.lstSPs->viewport(), Qt::LeftButton, {}, where);
}

class PickSPTest : public testing::Test, protected ProgramParts {
protected:
    // Opens the shared connection on a fresh database of the given kind and runs the setup
    // statements in order. The database object is kept in the fixture so it outlives the
    // connection's use.
    void Connect(Kind kind, const std::vector<std::string>& statements = {}) {
        database = std::make_unique<TestDatabases::AnyDatabase>(kind);
        connection.Open(database->ConnectionString());
        for (const std::string& statement : statements) {
            connection.Connection().Execute(statement);
        }
    }

    // Runs the picker; the actions run one after the other while it is up.
    std::shared_ptr<SPs> Pick(std::vector<PickerAction> actions) {
        frmPickSP picker(context, connection, [this] {
            auto form = std::make_unique<frmPickSPDialog>();
            // A QPointer to the list lets a test check afterwards that the form was destroyed
            // before Pick returned.
            shownList = form->lstSPs;
            return form;
        });
        // The timer fires once the modal loop is running, so activeModalWidget is the dialog.
        // Until then, PickStoredProcedures has not returned, so the captured locals are still
        // alive.
        QTimer::singleShot(0, [&] {
            auto* form = dynamic_cast<frmPickSPDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            rows.clear();
            for (int i = 0; i < form->lstSPs->topLevelItemCount(); ++i) {
                rows.push_back(form->lstSPs->topLevelItem(i)->text(0).toStdString());
            }
            for (const PickerAction& action : actions) {
                action(*form);
            }
            // A dialog the actions left open is cancelled so the test ends, and stillOpen records
            // that this was needed.
            if (form->isVisible()) {
                form->cmdCancel->click();
                stillOpen = true;
            }
        });
        const MOXMethods methods;
        return picker.PickStoredProcedures(methods);
    }

    // Builds an action from a member pointer, so a case can name a button before any form exists.
    static PickerAction Press(QPushButton* frmPickSPDialog::*button) {
        return [button](frmPickSPDialog& form) { (form.*button)->click(); };
    }

    std::unique_ptr<TestDatabases::AnyDatabase> database;
    std::vector<std::string> rows;
    bool stillOpen = false;
    QPointer<QTreeWidget> shownList;
};

// PostgreSQL functions with IN, INOUT and OUT parameters, a table result, an overloaded name and a
// quoted name containing ';'. PostgreSQL folds unquoted names to lower case, which is why the
// tests look for "directions" and "twice".
const std::vector<std::string> Procedures{
    "CREATE FUNCTION Directions(a INTEGER, INOUT b VARCHAR(20), OUT c NUMERIC(9,2)) AS $$ "
    "BEGIN b := b || '!'; c := a * 1.5; END $$ LANGUAGE plpgsql",
    "CREATE FUNCTION ListItems(FromID INTEGER) RETURNS TABLE (ItemID INTEGER, Name TEXT) AS $$ "
    "SELECT FromID, 'x'::TEXT $$ LANGUAGE sql",
    "CREATE FUNCTION Twice(a INTEGER) RETURNS INTEGER AS $$ SELECT a * 2 $$ LANGUAGE sql",
    "CREATE FUNCTION Twice(a TEXT, b TEXT) RETURNS TEXT AS $$ SELECT a || b $$ LANGUAGE sql",
    "CREATE FUNCTION \"GetOrders;1\"(CustomerID INTEGER) RETURNS INTEGER AS $$ SELECT CustomerID $$ "
    "LANGUAGE sql",
};

// The parameter fields the tests compare; the defaulted == lets whole lists be compared at once.
struct ParameterSeen {
    std::string Name;
    std::string DataType;
    std::int32_t Direction;
    std::int16_t Position;

    bool operator==(const ParameterSeen&) const = default;
};

void PrintTo(const ParameterSeen& p, std::ostream* out) {
    *out << p.Name << " " << p.DataType << " " << p.Direction << " " << p.Position;
}

// Copies each parameter in the collection's order.
std::vector<ParameterSeen> ParametersOf(const SP& procedure) {
    std::vector<ParameterSeen> seen;
    for (const auto& p : *procedure.SPParameters()) {
        seen.push_back({p->ParameterName, p->DataType, p->Direction, p->OrdianalPosition});
    }
    return seen;
}

TEST_F(PickSPTest, TwoSelectedAndOkReturnEveryProcedureWithItsParameters) {
    Connect(Kind::PostgreSQL, Procedures);
    const auto picked = Pick({[](frmPickSPDialog& form) {
                                  Select(form, {"directions", "GetOrders;1"});
                              },
                              Press(&frmPickSPDialog::cmdOK)});
    ASSERT_NE(picked, nullptr);
    EXPECT_FALSE(stillOpen);
    // Rows appear in creation order, and the quoted name keeps its case and ';'. All four rows are
    // returned, but only the two selected ones get a method name, with GetOrders losing its ";1".
    EXPECT_EQ(rows, (std::vector<std::string>{"directions", "listitems", "twice", "GetOrders;1"}));
    ASSERT_EQ(picked->Count(), 4);
    EXPECT_EQ(picked->Item("directions")->SPMethodName, "directions");
    EXPECT_EQ(picked->Item("GetOrders;1")->SPMethodName, "GetOrders");
    EXPECT_EQ(picked->Item("listitems")->SPMethodName, "");
    EXPECT_EQ(picked->Item("twice")->SPMethodName, "");

    // Direction numbers seen here: 1 for IN, 3 for INOUT, 2 for OUT, and 4 for the return value,
    // which sits at position 0. A function with OUT parameters gets no return value.
    EXPECT_EQ(
        ParametersOf(*picked->Item("directions")),
        (std::vector<ParameterSeen>{{"a", "int4", 1, 1}, {"b", "varchar", 3, 2}, {"c", "numeric", 2, 3}}));
    // Result columns are no parameters; of an overloaded name the first stays.
    EXPECT_EQ(ParametersOf(*picked->Item("listitems")),
              (std::vector<ParameterSeen>{{"fromid", "int4", 1, 1}}));
    EXPECT_EQ(ParametersOf(*picked->Item("twice")),
              (std::vector<ParameterSeen>{{"RETURN_VALUE", "int4", 4, 0}, {"a", "int4", 1, 1}}));

    // Item(1) and Item(2) are a and b, the positions listed above.
    const SPParameter& a = *picked->Item("directions")->SPParameters()->Item(1);
    // int4 gives type number 3 with precision 10 and scale 0, while varchar gives 202 with a
    // maximum length and no precision.
    EXPECT_EQ(a.DataTypeNumber, 3);
    EXPECT_EQ(a.LocalDataTypeName, "int4");
    EXPECT_EQ(a.NumericPrecision, Variant(10));
    EXPECT_EQ(a.NumericScale, Variant(0));
    EXPECT_TRUE(a.CharacterMaximumLength.IsNull());
    EXPECT_TRUE(a.DefaultValue.IsNull());
    EXPECT_TRUE(a.Description.IsNull());
    EXPECT_FALSE(a.ParameterHasDefault);
    const SPParameter& b = *picked->Item("directions")->SPParameters()->Item(2);
    EXPECT_EQ(b.DataTypeNumber, 202);
    EXPECT_TRUE(b.CharacterMaximumLength.IsNumber());
    EXPECT_TRUE(b.NumericPrecision.IsNull());

    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_EQ(ui.Pointers, (std::vector<MousePointer>{MousePointer::Hourglass, MousePointer::Default}));
    // shownList is null once the form has been destroyed.
    EXPECT_TRUE(shownList.isNull()) << "the form is unloaded before the call returns";
}

TEST_F(PickSPTest, CancelReturnsNothing) {
    Connect(Kind::PostgreSQL, Procedures);
    // Cancel returns null even with a row selected.
    EXPECT_EQ(Pick({[](frmPickSPDialog& form) { Select(form, {"directions"}); },
                    Press(&frmPickSPDialog::cmdCancel)}),
              nullptr);
    EXPECT_FALSE(stillOpen);
}

TEST_F(PickSPTest, EscapeCancels) {
    Connect(Kind::PostgreSQL, Procedures);
    // Escape closes the dialog the same way Cancel does.
    EXPECT_EQ(Pick({[](frmPickSPDialog& form) { QTest::keyClick(&form, Qt::Key_Escape); }}), nullptr);
    EXPECT_FALSE(stillOpen);
}

TEST_F(PickSPTest, ADoubleClickActsAsOkOnlyWithASelectedRow) {
    Connect(Kind::PostgreSQL, Procedures);
    bool openAfterEmptyClick = false;
    const auto picked = Pick({
        [](frmPickSPDialog& form) {
            // A point 5 pixels in from the viewport's bottom-left corner lies below the rows. The
            // double click hits no row, so the dialog stays open.
            DoubleClick(form, form.lstSPs->viewport()->rect().bottomLeft() - QPoint(-5, 5));
        },
        [&](frmPickSPDialog& form) { openAfterEmptyClick = form.isVisible(); },
        [](frmPickSPDialog& form) {
            // A double click on a row selects it and acts as OK, so only listitems gets a method
            // name.
            DoubleClick(form, form.lstSPs->visualItemRect(ItemNamed(form, "listitems")).center());
        },
    });
    EXPECT_TRUE(openAfterEmptyClick);
    EXPECT_FALSE(stillOpen);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->Item("listitems")->SPMethodName, "listitems");
    EXPECT_EQ(picked->Item("directions")->SPMethodName, "");
}

// A function whose name holds capitals, and one of the same name in another
// schema: each is listed as the catalogue names it, the second under its
// schema, and each gets its own parameters.
TEST_F(PickSPTest, EachFunctionGetsItsOwnParametersWhateverItsCaseAndSchema) {
    // The quoted names keep their capitals, and the function in Sales shares its name with one in
    // the default schema.
    Connect(
        Kind::PostgreSQL,
        {"CREATE SCHEMA \"Sales\"",
         "CREATE FUNCTION \"GetTotal\"(\"OrderID\" INTEGER) RETURNS INTEGER AS $$ SELECT 1 $$ LANGUAGE sql",
         "CREATE FUNCTION \"Calc\"(label TEXT) RETURNS TEXT AS $$ SELECT label $$ LANGUAGE sql",
         "CREATE FUNCTION \"Sales\".\"Calc\"(amount NUMERIC, rate NUMERIC) RETURNS NUMERIC AS $$ "
         "SELECT amount * rate $$ LANGUAGE sql"});
    const auto picked =
        Pick({[](frmPickSPDialog& form) { Select(form, {"Sales.Calc"}); }, Press(&frmPickSPDialog::cmdOK)});
    ASSERT_NE(picked, nullptr);
    std::vector<std::string> sorted = rows;
    std::ranges::sort(sorted);
    // The rows are sorted first, so only the names are checked, not their order.
    EXPECT_EQ(sorted, (std::vector<std::string>{"Calc", "GetTotal", "Sales.Calc"}));
    EXPECT_EQ(ParametersOf(*picked->Item("GetTotal")),
              (std::vector<ParameterSeen>{{"RETURN_VALUE", "int4", 4, 0}, {"OrderID", "int4", 1, 1}}));
    EXPECT_EQ(ParametersOf(*picked->Item("Calc")),
              (std::vector<ParameterSeen>{{"RETURN_VALUE", "text", 4, 0}, {"label", "text", 1, 1}}));
    EXPECT_EQ(ParametersOf(*picked->Item("Sales.Calc")),
              (std::vector<ParameterSeen>{{"RETURN_VALUE", "numeric", 4, 0},
                                          {"amount", "numeric", 1, 1},
                                          {"rate", "numeric", 1, 2}}));
    // The method name drops the dot: Sales.Calc becomes SalesCalc.
    EXPECT_EQ(picked->Item("Sales.Calc")->SPMethodName, "SalesCalc");
    EXPECT_TRUE(ui.Boxes.empty());
}

TEST_F(PickSPTest, SqliteHasNoProceduresAndOkReturnsAnEmptyCollection) {
    Connect(Kind::SQLite, {"CREATE TABLE Orders (OrderID INTEGER PRIMARY KEY)"});
    // SQLite has no stored procedures: the list is empty, and OK returns an empty collection
    // rather than null, with no error box.
    const auto picked = Pick({Press(&frmPickSPDialog::cmdOK)});
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->Count(), 0);
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(ui.Boxes.empty());
}

TEST_F(PickSPTest, ProceduresThatCannotBeReadAreReportedAndTheListIsEmpty) {
    // No data source opened: the connection is closed.
    const auto picked = Pick({Press(&frmPickSPDialog::cmdOK)});
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->Count(), 0);
    EXPECT_TRUE(rows.empty());
    // Reading from the closed connection fails with a single exclamation box naming the form and
    // the method, and OK still returns an empty collection.
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_NE(ui.Boxes[0].Text.find("frmPickSP"), std::string::npos);
    EXPECT_NE(ui.Boxes[0].Text.find("PickStoredProcedures"), std::string::npos);
    EXPECT_EQ(ui.Boxes[0].Icon, MsgIcon::Exclamation);
}

TEST(PickSPDialog, LooksAsDesigned) {
    frmPickSPDialog form;
    ObjectList list;
    list.ColumnHeader = "Stored Procedures";
    list.Add("a", "a", "SP");
    list.Add("b", "b", "SP");
    // While the dialog is modal, the timer checks its look, then selects the second row and
    // presses OK, so the answer holds that row's key.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(form.windowTitle(), "Choose Stored Procedures");
        EXPECT_EQ(form.lblInfo->text(), "Select the Stored Procedures you want to add as methods.");
        EXPECT_EQ(form.lstSPs->headerItem()->text(0), "Stored Procedures");
        // The column is 350 twips narrower than the list.
        EXPECT_EQ(form.lstSPs->columnWidth(0), TwipsToPixels(PixelsToTwips(form.lstSPs->width()) - 350));
        EXPECT_EQ(form.lstSPs->selectionMode(), QAbstractItemView::ExtendedSelection);
        EXPECT_FALSE(form.lstSPs->topLevelItem(0)->icon(0).isNull());
        EXPECT_EQ(form.cmdOK->text(), "&Ok");
        EXPECT_TRUE(form.cmdOK->isDefault());
        EXPECT_EQ(form.cmdCancel->text(), "&Cancel");
        // Equal minimum and maximum sizes keep the dialog at a fixed size.
        EXPECT_EQ(form.minimumSize(), form.maximumSize());
        EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_EQ(form.lstSPs->accessibleDescription(), "lstSPs");
        form.lstSPs->topLevelItem(1)->setSelected(true);
        form.cmdOK->click();
    });
    const PickSPAnswer answer = form.ShowModal(list);
    EXPECT_FALSE(answer.Cancelled);
    EXPECT_EQ(answer.SelectedKeys, std::vector<std::string>{"b"});
}

} // namespace
