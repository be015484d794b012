/*
 * Decides what the project tree's class commands do from a node's key, text and Tag. It returns
 * message-box requests, double-click actions and popups for the caller to show. Only
 * RemoveDeletedClasses and KeepEditorAnswer change state: they change the class list and, for
 * deletion, the project's registry of class and collection names.
 */
#include "ClassCommands.h"

bool IsClassTag(const std::string& Tag) {
    return Tag == "Table" || Tag == "Domain" || Tag == "Class";
}

bool IsCollectionTag(const std::string& Tag) {
    return Tag == "TableCollection" || Tag == "DomainCollection" || Tag == "ClassCollection";
}

bool IsRequiredClass(const JOVClasses& Classes, const NodeKey& Key) {
    // Keys of other kinds are refused before any lookup. A class that cannot be found by the key's
    // name is also not required.
    if (Key.Kind != NodeKind::Class) {
        return false;
    }
    const auto Class = Classes.Item(Key.Name);
    return Class && Class->IsMTSRequiredClass;
}

MessageBoxRequest RequiredClassRefusal(const std::string& Action) {
    // Action is spliced in as given, so "deleted" yields "...cannot be deleted."
    return {.Text = "This class is a required Component Services class and cannot be " + Action + ".",
            .Title = "Component Services Required Class",
            .Buttons = MsgButtons::OK,
            .Icon = MsgIcon::Information};
}

MessageBoxRequest DeleteConfirmation(const std::string& SelectedText, const std::vector<DeletionEntry>& Set) {
    std::string text = "Are you sure you want to delete " + SelectedText;
    // A set of one node, or none, just asks about the selected node.
    if (Set.size() <= 1) {
        text += "?\r\n";
    } else {
        text += " and the following subclasses?\r\n";
        // Every node whose text differs from the selected text is listed, one per line. Nodes that
        // repeat the selected text are left out. For example, a set of Order and OrderLine
        // selected as "Order" asks about "Order and the following subclasses?" and then lists
        // OrderLine.
        for (const DeletionEntry& entry : Set) {
            if (entry.Text != SelectedText) {
                text += entry.Text + "\r\n";
            }
        }
    }
    text += "This action cannot be undone.";
    return {.Text = std::move(text),
            .Title = "Confirm Delete",
            .Buttons = MsgButtons::OKCancel,
            .Icon = MsgIcon::Question,
            .DefaultButton = 2};
}

void RemoveDeletedClasses(MOXProject& Project, JOVClasses& Classes, const std::vector<DeletionEntry>& Set) {
    // The registry is fetched once and changed through the pointer for every entry of the set.
    const auto names = Project.ClassCollectionNames();
    for (const DeletionEntry& entry : Set) {
        if (entry.Key.Kind != NodeKind::Class) {
            continue;
        }
        const auto Class = Classes.Item(entry.Key.Name);
        if (!Class) {
            continue;
        }
        // Registry entries are removed by the names the class object carries, and the class is
        // removed from the list by the key's name.
        names->Remove(Class->ClassName);
        if (Class->CreateCollection) {
            names->Remove(Class->CollectionName);
        }
        Classes.Remove(entry.Key.Name);
    }
}

void KeepEditorAnswer(JOVClasses& Classes, const std::shared_ptr<JOVClass>& Passed,
                      const std::shared_ptr<JOVClass>& Answer) {
    if (!Answer || Answer == Passed) {
        return;
    }
    // Passed is removed under its own ClassName, and Answer is appended under Answer's ClassName.
    Classes.Remove(Passed->ClassName);
    Classes.AddExisting(Answer, Answer->ClassName);
}

DoubleClickAction DoubleClickOfNode(const NodeKey& Key, const std::string& Tag) {
    // These fixed keys are tested before the Tag, so they do nothing whatever their Tag.
    if (Key.IsFixed("JOVParent") || Key.IsFixed("TypeOf") || Key.IsFixed("Class")) {
        return DoubleClickAction::Nothing;
    }
    if (Key.IsFixed("Root")) {
        return DoubleClickAction::ProjectProperties;
    }
    if (IsClassTag(Tag)) {
        return DoubleClickAction::EditClass;
    }
    if (IsCollectionTag(Tag)) {
        return DoubleClickAction::EditCollection;
    }
    return DoubleClickAction::Nothing;
}

TreePopup PopupOfNode(const JOVClasses& Classes, const NodeKey& Key, const std::string& Tag) {
    if (Key.IsFixed("Root")) {
        return {"ctxProject"};
    }
    if (Key.IsFixed("Class")) {
        return {"ctxClassRoot"};
    }
    if (IsClassTag(Tag) || IsCollectionTag(Tag)) {
        // Only a "Class"-tagged node of a required class disables the tools. Table, Domain and
        // collection nodes always enable them.
        return {"ctxClass", !(Tag == "Class" && IsRequiredClass(Classes, Key))};
    }
    return {};
}
