#pragma once

#include "JOVClasses.h"
#include "MOXProject.h"
#include "NodeKey.h"
#include "UserInterface.h"

#include <string>
#include <vector>

// The rules of the tree's class commands (delete, edit, double-click,
// popups), on node keys, texts and Tags.

// "Table", "Domain" or "Class": a class node.
bool IsClassTag(const std::string& Tag);
// "TableCollection", "DomainCollection" or "ClassCollection": a collection
// node, whose one child is its class's node.
bool IsCollectionTag(const std::string& Tag);

// The key is a class node's whose class Component Services requires: it is
// neither deleted nor edited.
bool IsRequiredClass(const JOVClasses& Classes, const NodeKey& Key);
// The refusal for such a class; Action is "deleted" or "edited".
MessageBoxRequest RequiredClassRefusal(const std::string& Action);

// One node of a deletion set: the class node first, then every node below
// it level by level.
struct DeletionEntry {
    NodeKey Key;
    std::string Text;
    std::string Tag;
};

// The confirmation of a delete, Cancel the default; SelectedText is the
// text of the node the user chose.
MessageBoxRequest DeleteConfirmation(const std::string& SelectedText, const std::vector<DeletionEntry>& Set);

// Removes the class of every class node of the set, by its key's name, with
// its class and collection names from the project's registry. Collection
// nodes remove nothing, so a class that happens to carry a collection's name
// stays; a class already gone is passed over.
void RemoveDeletedClasses(MOXProject& Project, JOVClasses& Classes, const std::vector<DeletionEntry>& Set);

// After the class editor closed on the class passed: another object in its
// answer (the class as it was, after a confirmed discard) takes the class's
// place, last in the list, under the same name; no answer (the editor closed
// during its load) or the class itself leaves the list as it is.
void KeepEditorAnswer(JOVClasses& Classes, const std::shared_ptr<JOVClass>& Passed,
                      const std::shared_ptr<JOVClass>& Answer);

// What a double-click on a node does before the tree is rebuilt.
enum class DoubleClickAction { Nothing, ProjectProperties, EditClass, EditCollection };
DoubleClickAction DoubleClickOfNode(const NodeKey& Key, const std::string& Tag);

// The popup band of a node; an empty band is no popup. On "ctxClass" the
// tools DeleteClass and EditClass are enabled as ClassToolsEnabled says.
struct TreePopup {
    std::string Band;
    bool ClassToolsEnabled = false;
};
TreePopup PopupOfNode(const JOVClasses& Classes, const NodeKey& Key, const std::string& Tag);
