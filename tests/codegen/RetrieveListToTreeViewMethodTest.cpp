/*
 * Checks the RetrieveListToTreeView writer, which emits a Visual Basic Sub that queries a Code
 * class's table and adds one tree node per row, as a root node or under ParentNodeKey. The fixture
 * maps the class to the Codes table. QueryAndNodes picks out the SQL line and the two Nodes.Add
 * lines, giving empty strings for lines that are absent. The tests vary which column is the
 * identity, which key columns exist and whether RetrieveByPrimaryKey is set, then compare those
 * three lines.
 */
#include "MethodTest.h"

#include <algorithm>

namespace {

using Lines = std::vector<std::string>;

class RetrieveListToTreeViewMethodTest : public MethodTest {
protected:
    std::shared_ptr<JOVClass> code = AddClass("Code", "Codes");

    RetrieveListToTreeViewMethodTest() { code->TableName = "Codes"; }

    Lines TreeView() {
        MOXOutputs outputs = generator.NewOutputs();
        generator.WriteRetrieveListToTreeViewMethod(outputs, *code, classes);
        return Texts(outputs);
    }
    // The query and the two node lines.
    Lines QueryAndNodes() {
        const Lines lines = TreeView();
        return {LineStarting(lines, "    SQL = "), LineStarting(lines, "            Set n = t.Nodes.Add(,,"),
                LineStarting(lines, "            Set n = t.Nodes.Add(ParentNodeKey")};
    }
    // Adds an identity property always named Id; only its column name varies, so tests can see the
    // column name used in the query and in the recordset reads.
    void AddIdentity(const std::string& FieldName) {
        AddProperty(*code, "Id", "Long", [&FieldName](MOXProperty& p) {
            p.FieldName = FieldName;
            p.FieldIsIdentityCol = true;
        });
    }
};

// One table-driven case: a label, the identity column, the primary key columns, the expected
// select list, and the expressions expected for the node's key part and its text.
struct NodeCase {
    std::string Name;
    std::string Identity;
    std::vector<std::string> KeyColumns;
    std::string Fields;
    std::string Id;
    std::string Text;
};

TEST_F(RetrieveListToTreeViewMethodTest, QueryAndNodeLinesFromTheIdentityAndThePrimaryKey) {
    const std::vector<NodeCase> cases{
        {"identity and code", "Id", {"Code"}, "Id, Code", "!Id", "!Code"},
        {"bracketed names",
         "Row ID",
         {"2nd Code"},
         "[Row ID], [2nd Code]",
         "adoRS(\"Row ID\")",
         "adoRS(\"2nd Code\")"},
        {"a name with a full stop is one name",
         "Row.ID",
         {"Code.No"},
         "[Row.ID], [Code.No]",
         "adoRS(\"Row.ID\")",
         "adoRS(\"Code.No\")"},
        {"two key columns give two texts; a reserved word is quoted",
         "Id",
         {"Code", "Year"},
         "Id, Code, [Year]",
         "!Id",
         "!Code, adoRS(\"Year\")"},
        {"no key column: the identity is the text", "Id", {}, "Id", "!Id", "!Id"},
    };
    for (const NodeCase& c : cases) {
        // A new class per case keeps identities and keys from earlier cases from piling up on one
        // class.
        code = AddClass("Code" + c.Name, "Codes");
        code->TableName = "Codes";
        code->RetrieveByPrimaryKey = true;
        AddIdentity(c.Identity);
        AddKey(*code, 0, c.KeyColumns);
        // Both Nodes.Add lines share this tail. For the first case it is "":" & !Id, !Code)": the
        // node key is a colon joined to the identity, and the text is the key columns.
        const std::string node = "\":\" & " + c.Id + ", " + c.Text + ")";
        EXPECT_EQ(QueryAndNodes(), (Lines{"    SQL = \"SELECT " + c.Fields + " FROM Codes\"",
                                          "            Set n = t.Nodes.Add(,, " + node,
                                          "            Set n = t.Nodes.Add(ParentNodeKey, 4, " + node}))
            << c.Name;
    }
}

TEST_F(RetrieveListToTreeViewMethodTest, OnlyPrimaryKeysAndOnlyWithRetrieveByPrimaryKeyGiveTheText) {
    AddIdentity("Id");
    AddProperty(*code, "Other", "Long", [](MOXProperty& p) {
        p.FieldName = "Other";
        p.FieldIsIdentityCol = true;
    });
    AddKey(*code, 0, {"Code"});
    AddKey(*code, 1, {"Id"});
    // Without RetrieveByPrimaryKey, only the first identity property is selected and the second
    // flagged property, Other, is ignored.
    EXPECT_EQ(QueryAndNodes()[0], "    SQL = \"SELECT Id FROM Codes\"")
        << "the first identity property alone";
    code->RetrieveByPrimaryKey = true;
    // With the flag set, the key at index 0 supplies the text column, while the key at index 1
    // adds nothing.
    EXPECT_EQ(QueryAndNodes()[0], "    SQL = \"SELECT Id, Code FROM Codes\"");
}

TEST_F(RetrieveListToTreeViewMethodTest, WithoutIdentityNoNodeIsAdded) {
    code->TableName = "2023 Codes";
    const Lines lines = TreeView();
    // With no identity the select list is empty, which leaves two blanks between SELECT and FROM,
    // and the table name is bracketed because it starts with a digit.
    EXPECT_EQ(LineStarting(lines, "    SQL = "), "    SQL = \"SELECT  FROM [2023 Codes]\"");
    const auto branch = std::find(lines.begin(), lines.end(), "        If ParentNodeKey = \"\" then");
    ASSERT_NE(branch, lines.end());
    EXPECT_EQ(Lines(branch + 1, branch + 3), (Lines{"        Else", "        End If"}));
    code->RetrieveByPrimaryKey = true;
    AddKey(*code, 0, {"Code"});
    // Even with a primary key selected, no node lines are written while the class has no identity.
    EXPECT_EQ(QueryAndNodes(), (Lines{"    SQL = \"SELECT Code FROM [2023 Codes]\"", "", ""}));
}

TEST_F(RetrieveListToTreeViewMethodTest, ASubWithoutTimingWhoseHandlerRaisesErrorOccurredWhenDeclared) {
    context.Debug = true;
    AddIdentity("Id");
    const Lines lines = TreeView();
    EXPECT_EQ(lines.front(),
              "Public Sub RetrieveListToTreeView(ByRef TreeViewControl as Object, Optional ByVal "
              "ParentNodeKey as String = \"\")");
    // Debug is on here, yet the Sub contains no timing lines.
    EXPECT_EQ(LineStarting(lines, "    StartTime"), "");
    // The last five lines before the closing line are the exit, a blank, the handler label and the
    // capture of the error number and message.
    EXPECT_EQ(Lines(lines.end() - 6, lines.end() - 1),
              (Lines{"    Exit Sub", "", "errRetrieveListToTree:", "    nbr = Err.Number",
                     "    msg = ErrorMessage(\"Code\", \"RetrieveListToTreeView\", vbLogEventTypeWarning)"}));
    AddEvent(*code, "ErrorOccurred", true);
    const Lines raising = TreeView();
    // Once the class declares ErrorOccurred, the handler ends by raising it with the saved number
    // and message.
    EXPECT_EQ(Lines(raising.end() - 2, raising.end()),
              (Lines{"    RaiseEvent ErrorOccurred(nbr, msg)", "End Sub"}));
}

} // namespace
