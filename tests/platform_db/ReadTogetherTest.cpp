#include "TestDatabases.h"
#include "db/Connection.h"
#include "db/DbError.h"

#include <gtest/gtest.h>

#include <string>

// Reads made together lock a SQLite file once: until they end, another
// program cannot write to it; SQL of the caller's own, a transaction or a
// close ends them at once, and what the caller wrote is committed as it runs.
namespace {

const db::ObjectName Orders{.Name = "Orders"};

class ReadTogetherTest : public testing::Test {
protected:
    ReadTogetherTest() {
        connection.Open(database.ConnectionString());
        connection.Execute("CREATE TABLE Orders (OrderID INTEGER PRIMARY KEY, Item VARCHAR(10))");
        // The other program gives up on a locked file after a tenth of a second.
        other.Open(database.ConnectionString() + "Timeout=100;");
    }

    // Whether the other program could write a row just now.
    bool OtherCanWrite() {
        try {
            other.Execute("INSERT INTO Orders (Item) VALUES ('other')");
            return true;
        } catch (const db::DbError&) {
            return false;
        }
    }

    void InsertOwnRow() {
        connection.InsertRow(Orders, {{.Column = "Item", .Value = std::string("own")}}, "");
    }

    long long RowsSeenByOther() {
        return std::stoll(*other.Query("SELECT COUNT(*) FROM Orders").Row(0).at(0));
    }

    TestDatabases::SqliteDatabase database;
    db::Connection connection;
    db::Connection other;
};

TEST_F(ReadTogetherTest, HoldsOtherWritersOffUntilItEnds) {
    {
        const db::Connection::ReadTogether together(connection);
        ASSERT_TRUE(connection.Catalogue().PrimaryKey(Orders));
        EXPECT_EQ(connection.Catalogue().Columns(Orders).size(), 2u);
        {
            const db::Connection::ReadTogether inner(connection);
            connection.Catalogue().IdentityColumns(Orders);
        }
        EXPECT_FALSE(OtherCanWrite()) << "after a read together within it ended";
    }
    EXPECT_TRUE(OtherCanWrite());
}

TEST_F(ReadTogetherTest, SqlOfTheCallersOwnEndsItAndIsCommittedAtOnce) {
    const db::Connection::ReadTogether together(connection);
    connection.Catalogue().PrimaryKey(Orders);
    connection.Execute("INSERT INTO Orders (Item) VALUES ('own')");
    EXPECT_EQ(RowsSeenByOther(), 1);
    EXPECT_TRUE(OtherCanWrite());
}

TEST_F(ReadTogetherTest, ATransactionBeginsWithinIt) {
    const db::Connection::ReadTogether together(connection);
    connection.Catalogue().PrimaryKey(Orders);
    connection.BeginTrans();
    InsertOwnRow();
    connection.CommitTrans();
    EXPECT_EQ(RowsSeenByOther(), 1);
    EXPECT_TRUE(OtherCanWrite());
}

TEST_F(ReadTogetherTest, ACloseWithinItLetsTheFileGo) {
    const db::Connection::ReadTogether together(connection);
    connection.Catalogue().PrimaryKey(Orders);
    connection.Close();
    EXPECT_TRUE(OtherCanWrite());
}

TEST_F(ReadTogetherTest, WithinATransactionItChangesNothing) {
    connection.BeginTrans();
    {
        const db::Connection::ReadTogether together(connection);
        InsertOwnRow();
        connection.Catalogue().PrimaryKey(Orders);
    }
    EXPECT_TRUE(connection.InTransaction());
    connection.RollbackTrans();
    EXPECT_EQ(RowsSeenByOther(), 0);
}

} // namespace
