#pragma once

#include "EditorView.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Holds what the schema readers leave in the class editor's window, counts
// the calls of DisplayProperties and CloseEditor, and records the refills of
// the member lists in order.
class RecordingEditorView : public EditorView {
public:
    void ClearRows(EditorList list) override { lists_[list].clear(); }
    void AddRow(EditorList list, const EditorRow& row) override { lists_[list].push_back(row); }
    std::vector<EditorRow> Rows(EditorList list) const override;
    void SetMultiSelect(bool multiSelect) override { MultiSelect = multiSelect; }
    void SetVisible(bool visible) override { Visible = visible; }
    void SetCaption(EditorLabel label, const std::string& caption) override { Captions[label] = caption; }
    void SetTableNameBox(const TableNameBox& box) override { TableName = box; }
    void DisplayProperties() override;
    void DisplayMethods() override { ListDisplays.push_back("DisplayMethods"); }
    void DisplayEvents() override { ListDisplays.push_back("DisplayEvents"); }
    void DisplayPlusProperties(const std::string& SelectedItemKey) override {
        ListDisplays.push_back("DisplayPlusProperties(" + SelectedItemKey + ")");
    }
    void CloseEditor() override { ++Closes; }

    // Selects the rows of lstProperties with these keys and no others.
    void Select(const std::vector<std::string>& keys);

    // What the editor's DisplayProperties runs.
    std::function<void()> OnDisplayProperties;

    std::optional<bool> MultiSelect;
    bool Visible = true;
    std::map<EditorLabel, std::string> Captions;
    std::optional<TableNameBox> TableName;
    int DisplayPropertiesCalls = 0;
    int Closes = 0;
    // "DisplayMethods", "DisplayEvents", "DisplayPlusProperties(<key>)".
    std::vector<std::string> ListDisplays;

private:
    std::map<EditorList, std::vector<EditorRow>> lists_;
};
