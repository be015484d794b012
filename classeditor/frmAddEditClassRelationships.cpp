#include "Columns.h"
#include "VbKeys.h"
#include "frmAddEditClass.h"

#include <algorithm>

// The relationship tab: the column lists enable "A&dd Relationship", a
// relationship's row shows all its column pairs in bold while the
// relationship list has the focus, and the button joins the two selected
// columns by hand.

namespace {

// The first row showing exactly that text, as the list's item search finds
// it; a column the table no longer has leaves its side normal.
void MakeBold(ListState& list, const std::string& text) {
    const auto found = std::ranges::find(list.Rows, text, &ListRow::Text);
    if (found != list.Rows.end()) {
        found->Bold = true;
    }
}

void ClearBold(ListState& list) {
    for (ListRow& row : list.Rows) {
        row.Bold = false;
    }
}

} // namespace

void frmAddEditClass::lstParentFields_ItemClick(const std::string& /*ItemKey*/) {
    Controls.cmdAddRelationship.Enabled = Controls.lstFields.FirstSelected() != nullptr;
}

void frmAddEditClass::lstFields_ItemClick(const std::string& /*ItemKey*/) {
    Controls.cmdAddRelationship.Enabled = Controls.lstParentFields.FirstSelected() != nullptr;
}

// The row carries its relationship's whole KeyName, so a name holding "."
// is found too. Whatever goes wrong after the clearing only means fewer
// bold rows.
void frmAddEditClass::lstJoins_ItemClick(const std::string& ItemKey) {
    ClearRelationshipHighlights();
    try {
        if (const ListRow* row = Controls.lstJoins.Find(ItemKey)) {
            HighlightRelationship(row->Tag);
        }
    } catch (...) {
    }
}

void frmAddEditClass::lstJoins_LostFocus() {
    ClearRelationshipHighlights();
}

void frmAddEditClass::lstJoins_MouseUp(int Button, int /*Shift*/, float /*x*/, float /*y*/) {
    if (Button != VbKeys::RightButton) {
        return;
    }
    Controls.FindTool("GetNewRelationships")->Visible = true;
    Controls.FindTool("DeleteRelationship")->Visible = Controls.lstJoins.FirstSelected() != nullptr;
    if (OnPopupMenu) {
        OnPopupMenu("popRelationships");
    }
}

void frmAddEditClass::ClearRelationshipHighlights() {
    ClearBold(Controls.lstParentFields);
    ClearBold(Controls.lstFields);
}

void frmAddEditClass::HighlightRelationship(const std::string& KeyName) {
    const auto relationship = CurrentClass->MOXRelationships()->Item(KeyName);
    if (!relationship) {
        return;
    }
    for (const auto& column : *relationship->Columns()) {
        MakeBold(Controls.lstParentFields, column->JoinColumnName);
        MakeBold(Controls.lstFields, column->ColumnName);
    }
}

// A relationship of one column pair, keyed by both tables and columns. The
// dialog counts as changed also after the duplicate box.
void frmAddEditClass::cmdAddRelationship_Click() {
    const ListRow* parentRow = Controls.lstParentFields.FirstSelected();
    const ListRow* fieldRow = Controls.lstFields.FirstSelected();
    if (!parentRow || !fieldRow) {
        return;
    }
    const ListRow parentField = *parentRow;
    const ListRow field = *fieldRow;
    const std::string parentTable = keys_.ParentTableName();
    const std::string key =
        parentTable + ":" + parentField.Text + "=" + CurrentClass->TableName + ":" + field.Text;
    if (parentField.Tag != field.Tag && !AddRelationshipAnyway(parentField, field)) {
        return;
    }
    auto columns = std::make_shared<Columns>(*context_);
    columns->Add(field.Text, field.Tag, parentField.Text, field.Text);
    if (!CurrentClass->MOXRelationships()->Add(key, parentTable, columns, key)) {
        context_->MessageBox({.Text = "Unable to add relationship. The relationship already exists.",
                              .Title = "Duplicate Relationship",
                              .Buttons = MsgButtons::OK,
                              .Icon = MsgIcon::Information});
    }
    keys_.DisplayRelationships();
    UpdateOkEnabled();
    classChanged_ = true;
}

// Two columns of different types: True when the person wants the join all
// the same.
bool frmAddEditClass::AddRelationshipAnyway(const ListRow& parentField, const ListRow& field) {
    return context_->MessageBox({.Text = "Warning: The Data Type of the Parent Field is '" + parentField.Tag +
                                         "' and the related field Data Type in this class is '" + field.Tag +
                                         "'.\r\nAre you sure you want to create a mismatched join?",
                                 .Title = "Data Type Mismatch",
                                 .Buttons = MsgButtons::OKCancel,
                                 .Icon = MsgIcon::None,
                                 .DefaultButton = 2}) == MsgResult::OK;
}
