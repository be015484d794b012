/*
 * Checks the wrapper class that CodeGeneration writes around the project's classes. The fixture
 * sets a connection string containing quotes, a log connection, a log table and the object prefix
 * "obj". AddClasses adds a parent-to-child chain and two classes without a table. Tests compare
 * whole outputs with saved sections or look for single lines, switching Component Services,
 * logging, log-target change and the version between them.
 */
#include "SectionFixture.h"
#include "WriterFixture.h"

#include <gtest/gtest.h>

namespace {

class WrapperClassTest : public ::testing::Test, protected WriterFixture {
protected:
    WrapperClassTest() {
        project->SetConnectionString("PROVIDER=MSDASQL;DSN=Sales;PWD=\"x\";");
        project->LogDatabaseConnection = "PROVIDER=MSDASQL;DSN=Log;";
        project->LogTableName = "TxLog";
        project->PrefixObject = "obj";
    }

    void AddClasses() {
        AddClass("Customer", "Customers", "", "Customers");
        AddClass("Order", "Orders", "Customer", "Orders");
        AddClass("Line", "Lines", "Order");
        AddClass("xmlAssist", "");
        AddClass("Region", "");
    }

    std::vector<std::string> Lines() { return Texts(generator.GenerateWrapperClass(*classes)); }
    // Regenerates the class on every call, so each check sees the project as it is at that moment.
    bool Has(const std::string& text) { return HasLine(generator.GenerateWrapperClass(*classes), text); }
};

TEST_F(WrapperClassTest, ADirectVersion6ProjectWithTheApplicationLog) {
    AddClasses();
    project->LogTransactions = true; // without Component Services: no log properties
    project->WriteErrorsToApplicationLog = true;
    ExpectSection(generator.GenerateWrapperClass(*classes), "supportfiles/wrapper-direct-v6.txt");
}

TEST_F(WrapperClassTest, AComponentServicesVersion5ProjectWithLoggingAndLogTargetChange) {
    AddClasses();
    project->MTSEnabled = true;
    project->LogTransactions = true;
    project->AllowLogTargetChange = true;
    project->VBVersion = -1;
    ExpectSection(generator.GenerateWrapperClass(*classes), "supportfiles/wrapper-services-logging-v5.txt");
}

TEST_F(WrapperClassTest, RetrievingDirectlyInAComponentServicesProjectKeepsBothConnections) {
    project->MTSEnabled = true;
    project->MTSDontRetrieve = true;
    const auto lines = Lines();
    // With MTSDontRetrieve set in a Component Services project, the wrapper still opens its own
    // ADO connection and keeps both the new and the default connection string. No log-table
    // property appears, because logging is off.
    EXPECT_TRUE(Has("    Set adoCon = New ADODB.Connection"));
    EXPECT_TRUE(Has("        gConnectionString = NewConnectString"));
    EXPECT_TRUE(Has("    gConnectionString = mvarDefaultConnectionString"));
    EXPECT_FALSE(Has("Public Property Get TransactionLogTable() as String"));
}

TEST_F(WrapperClassTest, LogTargetChangeNeedsTransactionLogging) {
    project->AllowLogTargetChange = true;
    project->MTSEnabled = true;
    // The TransactionLogTable setter needs both AllowLogTargetChange and LogTransactions;
    // AllowLogTargetChange alone gives none.
    EXPECT_FALSE(Has("Public Property Let TransactionLogTable(ByVal vData as String)"));
    project->LogTransactions = true;
    EXPECT_TRUE(Has("Public Property Let TransactionLogTable(ByVal vData as String)"));
}

TEST_F(WrapperClassTest, OnlyTheExactNameXmlAssistIsLeftOut) {
    AddClass("XMLAssist", "");
    // The name match is case sensitive, so "XMLAssist" is treated as an ordinary class. It gets a
    // member built with the "obj" prefix and a property getter.
    EXPECT_TRUE(Has("Private mobjXMLAssist as New XMLAssist"));
    EXPECT_TRUE(Has("Public Property Get XMLAssist() as XMLAssist"));
}

TEST_F(WrapperClassTest, WithoutAnObjectPrefixMembersAreNamedMvar) {
    project->PrefixObject = "";
    AddClass("Customer");
    // With an empty object prefix, the member name uses "mvar" and the getter returns that member.
    EXPECT_TRUE(Has("Private mvarCustomer as New Customer"));
    EXPECT_TRUE(Has("    Set Customer = mvarCustomer"));
}

TEST_F(WrapperClassTest, TheWrapperNameIsQuotedInTheModuleNameAndTheErrorCalls) {
    project->WrapperClassName = "Sales\"Wrapper";
    EXPECT_TRUE(Has("Attribute VB_Name = \"Sales\"\"Wrapper\""));
    EXPECT_TRUE(Has("    msg = ErrorMessage(\"Sales\"\"Wrapper\", \"Connect\", vbLogEventTypeError)"));
    // Quotes inside the connection string are doubled too, so the default connection string reads
    // back unchanged.
    EXPECT_TRUE(Has("    DefaultConnectionString = \"PROVIDER=MSDASQL;DSN=Sales;PWD=\"\"x\"\";\""));
}

} // namespace
