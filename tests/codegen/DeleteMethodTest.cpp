/*
 * Tests for WriteDeleteMethod. Each one builds an Item class on table "Items" with a RecordDeleted
 * event, adds typed keys and a built-in Delete method whose arguments stand for key columns, and
 * checks the output. The checks cover the header, the SQL WHERE condition, the RaiseEvent line,
 * the warning written in place of the method when no argument identifies the row, and the
 * component-services and debug forms. Condition takes the SQL text after " a WHERE ". EventLine
 * and LineStarting find a line by its prefix and give an empty string when none matches.
 */
#include "MethodTest.h"

namespace {

using Lines = std::vector<std::string>;

class DeleteMethodTest : public MethodTest {
protected:
    // Item is built directly instead of through AddClass, and is passed to the generator alongside
    // classes.
    std::shared_ptr<JOVClass> item;

    DeleteMethodTest() { NewItem(); }

    void NewItem() {
        // Replacing the class lets each case of the table test start with only the RecordDeleted
        // event.
        item = std::make_shared<JOVClass>(context);
        item->ClassName = "Item";
        item->TableName = "Items";
        AddEvent(*item, "RecordDeleted", true);
    }

    Lines Delete() {
        MOXOutputs outputs = generator.NewOutputs();
        generator.WriteDeleteMethod(outputs, *item, classes);
        return Texts(outputs);
    }
    // The line that starts with the text, leading blanks kept; empty when none does.
    std::string LineStarting(const std::string& start) { return MethodTest::LineStarting(Delete(), start); }
    std::string Condition() {
        const std::string line = LineStarting("    SQL = ");
        const std::string where = " a WHERE ";
        // Everything after the table alias a and WHERE, the condition as it stands in the
        // generated code.
        return line.substr(line.find(where) + where.size());
    }
    std::string EventLine() { return LineStarting("    RaiseEvent RecordDeleted"); }
};

struct DeleteConditionCase {
    std::string Name;
    bool ByIdentity;
    // The primary key is added as key type 0 and the identity key as type 1.
    std::vector<MethodTest::KeyColumn> PrimaryKey;
    std::vector<MethodTest::KeyColumn> IdentityKey;
    // Each argument gives its name, type, the key column it stands for and its position.
    std::vector<MethodTest::Argument> Arguments;
    std::string Condition;
    std::string EventArguments;
};

TEST_F(DeleteMethodTest, KeyConditionAndEventArgumentsFromTheArgumentsThatStandForKeyColumns) {
    // A String value is wrapped in single quotes, and Replace doubles any quote inside it.
    const std::string k2 = "a.K2 = '\" & Replace(aK2, \"'\",\"''\") & \"'\"";
    // The condition follows the argument order, not the key's column order. When the String comes
    // first, k2 loses its closing double quote so its literal runs on into " AND a.K1 = ", and a
    // Long last ends with the bare variable. Dates are quoted like Strings, and a name with a
    // space or a leading digit is bracketed. Without DeleteByIdentityColumn, only the primary
    // key's Code is used and aID is left out of the event.
    const std::vector<DeleteConditionCase> cases{
        {"identity column", true, {}, {{"ID", "Long"}}, {{"aID", "Long", "ID", 1}}, "a.ID = \" & aID", "aID"},
        {"Long then String",
         false,
         {{"K1", "Long"}, {"K2", "String"}},
         {},
         {{"aK1", "Long", "K1", 1}, {"aK2", "String", "K2", 2}},
         "a.K1 = \" & aK1 & \" AND " + k2,
         "aK1, aK2"},
        {"String then Long ends with the variable",
         false,
         {{"K1", "Long"}, {"K2", "String"}},
         {},
         {{"aK2", "String", "K2", 1}, {"aK1", "Long", "K1", 2}},
         k2.substr(0, k2.size() - 1) + " AND a.K1 = \" & aK1",
         "aK2, aK1"},
        {"Date quoted like String", false, {{"K2", "Date"}}, {}, {{"aK2", "Date", "K2", 1}}, k2, "aK2"},
        {"bracketed names",
         false,
         {{"Order No", "Long"}, {"2ndKey", "Long"}},
         {},
         {{"aNo", "Long", "Order No", 1}, {"aKey", "Long", "2ndKey", 2}},
         "a.[Order No] = \" & aNo & \" AND a.[2ndKey] = \" & aKey",
         "aNo, aKey"},
        {"the primary key without DeleteByIdentityColumn",
         false,
         {{"Code", "Long"}},
         {{"ID", "Long"}},
         {{"aID", "Long", "ID", 1}, {"aCode", "Long", "Code", 2}},
         "a.Code = \" & aCode",
         "aCode"},
    };
    for (const DeleteConditionCase& c : cases) {
        NewItem();
        item->DeleteByIdentityColumn = c.ByIdentity;
        AddTypedKey(*item, 0, c.PrimaryKey);
        AddTypedKey(*item, 1, c.IdentityKey);
        AddBuiltInMethod(*item, "Delete", c.Arguments, "Boolean");
        EXPECT_EQ(Condition(), c.Condition) << c.Name;
        EXPECT_EQ(EventLine(), "    RaiseEvent RecordDeleted(" + c.EventArguments + ")") << c.Name;
    }
}

TEST_F(DeleteMethodTest, ArgumentsThatNameNoKeyColumnLeaveItUnwrittenEvenWithAnIdentityProperty) {
    // The row cannot be found by a variable the procedure does not declare.
    AddTypedKey(*item, 0, {{"Code", "String"}});
    // The argument's key column is empty, and the identity field OrderID has no argument standing
    // for it, so nothing identifies the row.
    AddBuiltInMethod(*item, "Delete", {{"anOrderID", "Long", "", 1}}, "Boolean");
    AddField(*item, "OrderID", "Long")->FieldIsIdentityCol = true;
    EXPECT_EQ(Delete(), Lines{"' The Delete Method of the class Item has not been written: no key column or "
                              "identity column identifies its row."});
}

TEST_F(DeleteMethodTest, HeaderKeepsOptionalDefaultsAndTheTableItsBrackets) {
    item->TableName = "Order Details";
    AddTypedKey(*item, 0, {{"Code", "String"}});
    auto method = AddBuiltInMethod(*item, "Delete", {}, "Boolean");
    // This argument is optional with the default "x", and both survive into the header, after
    // ByVal.
    method->Arguments()->Add("Code", 1, true, "aCode", "String", true, "\"x\"", false, "aCode");
    const Lines lines = Delete();
    EXPECT_EQ(lines.front(), "Public Function Delete(Optional ByVal aCode as String=\"x\") as Boolean");
    EXPECT_EQ(
        LineStarting("    SQL = "),
        "    SQL = \"SELECT * FROM [Order Details] a WHERE a.Code = '\" & Replace(aCode, \"'\",\"''\") & "
        "\"'\"");
}

TEST_F(DeleteMethodTest, AMethodStoredWithoutReturnTypeIsStillAFunctionReturningBoolean) {
    AddField(*item, "ID", "Long")->FieldIsIdentityCol = true;
    item->DeleteByIdentityColumn = true;
    AddTypedKey(*item, 1, {{"ID", "Long"}});
    // An empty return type still gives "as Boolean".
    AddBuiltInMethod(*item, "Delete", {{"ID", "Long", "ID", 1}}, "");
    EXPECT_EQ(Delete().front(), "Public Function Delete(ByVal ID as Long) as Boolean");
}

TEST_F(DeleteMethodTest, WithoutAnyKeyOnlyTheWarningIsWritten) {
    AddField(*item, "ID", "Long");
    AddBuiltInMethod(*item, "Delete", {{"aID", "Long", "ID", 1}}, "Boolean");
    generator.RunWarnings = "Earlier.";
    const std::string sentence = "The Delete Method of the class Item has not been written: no key column or "
                                 "identity column identifies its row.";
    EXPECT_EQ(Delete(), Lines{"' " + sentence}) << "a comment: the module still compiles";
    // The new warning is appended to earlier RunWarnings after a CrLf.
    EXPECT_EQ(generator.RunWarnings, "Earlier.\r\n" + sentence);
}

TEST_F(DeleteMethodTest, TheComponentServicesFormRaisesNoRecordDeletedAndOpensNoRecordset) {
    project.MTSEnabled = true;
    // With both switches on, the delete goes through ComponentServices.Delete with the connection
    // string, the SQL and the two error variables. RecordDeleted is not raised even though the
    // class declares it, and no recordset is declared.
    project.MTSDontRetrieve = true;
    AddTypedKey(*item, 0, {{"ID", "Long"}});
    AddBuiltInMethod(*item, "Delete", {{"aID", "Long", "ID", 1}}, "Boolean");
    EXPECT_EQ(LineStarting("    If ComponentServices.Delete("),
              "    If ComponentServices.Delete(gConnectionString, SQL, ErrorNumber, ErrorDescription) = "
              "False Then");
    EXPECT_EQ(EventLine(), "");
    EXPECT_EQ(LineStarting("    Dim adoRS"), "");
    EXPECT_EQ(LineStarting("    RaiseEvent ErrorOccurred"), "") << "the class lacks the event";
}

TEST_F(DeleteMethodTest, NoTimingLinesWhateverTheDebugSwitch) {
    // Debug is on, yet no StartTime or EndTime line is written.
    context.Debug = true;
    AddEvent(*item, "ErrorOccurred", true);
    AddTypedKey(*item, 0, {{"ID", "Long"}});
    AddBuiltInMethod(*item, "Delete", {{"aID", "Long", "ID", 1}}, "Boolean");
    const Lines lines = Delete();
    EXPECT_EQ(LineStarting("    StartTime"), "");
    EXPECT_EQ(LineStarting("    EndTime"), "");
    // The method ends in the errDelete handler. It passes the class and method names to
    // ErrorMessage and raises ErrorOccurred, because this class declares that event.
    EXPECT_EQ(Lines(lines.end() - 6, lines.end()),
              (Lines{"    Exit Function", "errDelete:", "    nbr = Err.Number",
                     "    msg = ErrorMessage(\"Item\", \"Delete\", vbLogEventTypeWarning)",
                     "    RaiseEvent ErrorOccurred(nbr, msg)", "End Function"}));
}

} // namespace
