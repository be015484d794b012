/*
 * Generates RetrieveListToTreeView, a Sub that reads the class's table and adds one node per row
 * to a tree-view control passed as an Object. Each node goes at the root or under ParentNodeKey.
 * ReadColumns picks the SELECT list and the node text: the identity column keys each node, and
 * with RetrieveByPrimaryKey set the primary-key columns are read too and their values form the
 * text. Nodes are added only when the class has an identity column.
 */
#include "CodeGeneration.h"
#include "CodeLines.h"
#include "Globals.h"
#include "JOVClass.h"
#include "RecordsetLines.h"

namespace {

// The columns the query reads and the node text made of the row's
// primary-key values, each "" when there is none.
struct NodeColumns {
    std::string IdentityField; // the column that keys a node; empty for none
    std::string Fields;
    std::string Text;
};

NodeColumns ReadColumns(const CodeGeneration& generator, const JOVClass& Class) {
    NodeColumns columns;
    for (const auto& property : *Class.MOXProperties()) {
        if (property->FieldIsIdentityCol) {
            columns.IdentityField = property->FieldName;
            columns.Fields = generator.SqlColumnText(property->FieldName) + ", ";
            // Only the first identity property is used.
            break;
        }
    }
    if (Class.RetrieveByPrimaryKey) {
        for (const auto& key : *Class.MOXKeys()) {
            // 0 is the same value as PrimaryKeyType.
            if (key->KeyType != 0) {
                continue;
            }
            for (const auto& column : *key->MOXColumns()) {
                columns.Fields += generator.SqlColumnText(column->ColumnName) + ", ";
                columns.Text += generator.RecordsetField(column->ColumnName) + ", ";
            }
        }
    }
    const std::string separator = ", ";
    // For example, identity ID and primary-key column Code give Fields "<ID>, <Code>, ", which is
    // trimmed to "<ID>, <Code>". Text is trimmed only in this branch, but a non-empty Text always
    // reaches it, because every text entry is added together with a field entry.
    if (columns.Fields.size() > 1 && columns.Fields.ends_with(separator)) {
        columns.Fields.erase(columns.Fields.size() - separator.size());
        if (columns.Text.ends_with(separator)) {
            columns.Text.erase(columns.Text.size() - separator.size());
        }
    }
    return columns;
}

} // namespace

void CodeGeneration::WriteRetrieveListToTreeViewMethod(MOXOutputs& Outputs, const JOVClass& Class,
                                                       const JOVClasses&) {
    const NodeColumns columns = ReadColumns(*this, Class);
    const MethodFrame frame{
        .Header = Globals::RestoreQuotes("Public Sub RetrieveListToTreeView(ByRef TreeViewControl as Object, "
                                         "Optional ByVal ParentNodeKey as String = ``)"),
        .Label = "RetrieveListToTree",
        .Method = "RetrieveListToTreeView",
        .Kind = ProcedureKind::Sub,
        .Icon = "Sub"};
    CodeLines lines(Outputs);
    BeginMethodFrame(Outputs, frame);
    lines.Body(0, "");
    lines.Body(1, "Dim adoRS as New ADODB.Recordset");
    lines.Body(1, "Dim SQL as String");
    lines.Body(1, "Dim t as Object");
    lines.Body(1, "Dim n as Object");
    // Reading through the executor, the project declares no adoCon.
    const bool services = ReadTest();
    if (services) {
        lines.Body(1, "Dim ErrorNumber as Long");
        lines.Body(1, "Dim ErrorDescription as String");
    }
    lines.Body(0, "");
    lines.Body(1, "Set t = TreeViewControl");
    lines.Body(1, Globals::RestoreQuotes("SQL = `SELECT " + columns.Fields + " FROM " +
                                         SqlTableText(Class.TableName) + "`"));
    if (services) {
        WriteOpenQuery(lines, true, "RetrieveListToTreeView");
    }
    lines.Body(1, "With adoRS");
    // Without Component Services, the recordset is opened inside the With block on adoCon rather
    // than through WriteOpenQuery, so no cache size is set.
    if (!services) {
        lines.Body(1, ".Open SQL, adoCon, adOpenForwardOnly, adLockReadOnly");
    }
    lines.Body(1, "Do While Not .EOF");
    lines.Body(2, Globals::RestoreQuotes("If ParentNodeKey = `` then"));
    // Without a primary-key column in the text a node shows its identity value.
    const std::string id = RecordsetField(columns.IdentityField);
    // Trace for identity value 42: the node key is ":42", and the text is the primary-key values
    // or, lacking those, the identity value again. The root branch and the parent branch use the
    // same key.
    const std::string node = "`:` & " + id + ", " + (columns.Text.empty() ? id : columns.Text) + ")";
    // Without an identity column no Add line is written, and the loop only steps through the rows.
    if (!columns.IdentityField.empty()) {
        lines.Body(3, Globals::RestoreQuotes("Set n = t.Nodes.Add(,, " + node));
    }
    lines.Body(2, "Else");
    if (!columns.IdentityField.empty()) {
        lines.Body(3, Globals::RestoreQuotes("Set n = t.Nodes.Add(ParentNodeKey, 4, " + node));
    }
    lines.Body(2, "End If");
    lines.Body(2, ".MoveNext");
    lines.Body(1, "Loop");
    lines.Body(1, ".Close");
    lines.Body(1, "End With");
    EndMethodFrame(Outputs, Class, frame);
}
