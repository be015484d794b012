/*
 * Asks and applies a class's default member. ConfirmDefaultMember gathers the names of the members
 * now flagged as default and shows one OK/Cancel box per name, with texts chosen by kind.
 * ApplyDefaultMember then clears the flags it must and writes the member's own flag. Nothing here
 * changes the class until ApplyDefaultMember runs, so a Cancel during the questions leaves every
 * flag as it was.
 */
#include "DefaultMember.h"

#include <vector>

namespace {

// The texts of one group of questions.
struct QuestionGroup {
    // Put into the box twice, once for the current default and once for the kind of default.
    const char* Noun;   // "method" or "property"
    // The stored name is appended right after this text, so each ending closes with a space.
    const char* Ending; // what the question asks to change
};

// One set of box texts per kind: the title, and the wording for defaults of the member's own kind
// and of the other kind.
struct QuestionTexts {
    const char* Title;
    QuestionGroup OwnKind;
    QuestionGroup OtherKind;
};

// Both sets are built on the first call and then reused. For a property, the other-kind group
// speaks of methods and of "the default interface setting".
const QuestionTexts& TextsFor(DefaultMemberKind kind) {
    static const QuestionTexts method{"Confirm Change Default Method",
                                      {"method", "the default method to "},
                                      {"property", "the default interface to "}};
    static const QuestionTexts property{"Confirm Change Default Property",
                                        {"property", "the default property to "},
                                        {"method", "the default interface setting to "}};
    return kind == DefaultMemberKind::Method ? method : property;
}

// The names of a list's default members, in list order, leaving out the
// one stored under `except` (exact comparison) when given.
template <class List, class Member>
std::vector<std::string> DefaultNames(const List& list, bool Member::*flag, std::string Member::*name,
                                      const std::string* except) {
    // Reads each flag and name through pointers to members, so one loop serves methods and
    // properties. Names come back in list order, and duplicates are kept.
    std::vector<std::string> names;
    for (const auto& member : list) {
        if ((*member).*flag && !(except && (*member).*name == *except)) {
            names.push_back((*member).*name);
        }
    }
    return names;
}

std::vector<std::string> DefaultMethods(const JOVClass& Class, const std::string* except) {
    return DefaultNames(*Class.MOXMethods(), &MOXMethod::DefaultMethod, &MOXMethod::MethodName, except);
}

std::vector<std::string> DefaultProperties(const JOVClass& Class, const std::string* except) {
    return DefaultNames(*Class.MOXProperties(), &MOXProperty::DefaultProperty, &MOXProperty::PropertyName,
                        except);
}

// Shows one box per name, in order, and stops at the first Cancel. For example, a method Save with
// Load as the default asks "The Load method is currently set as the default method." followed by
// "Are you sure you want to change the default method to Save?".
bool AskGroup(const ProgramContext& context, const char* title, const QuestionGroup& group,
              const std::vector<std::string>& names, const std::string& StoredName) {
    for (const std::string& name : names) {
        const std::string noun = group.Noun;
        const MsgResult answer = context.MessageBox(
            {.Text = "The " + name + " " + noun + " is currently set as the default " + noun + ".\r\n" +
                     "Are you sure you want to change " + group.Ending + StoredName + "?",
             .Title = title,
             .Buttons = MsgButtons::OKCancel,
             .Icon = MsgIcon::Information});
        if (answer == MsgResult::Cancel) {
            return false;
        }
    }
    return true;
}

// Clears the default flag of every method, including the member being edited.
void ClearMethodDefaults(JOVClass& Class) {
    for (const auto& method : *Class.MOXMethods()) {
        method->DefaultMethod = false;
    }
}

void ClearPropertyDefaults(JOVClass& Class) {
    for (const auto& property : *Class.MOXProperties()) {
        property->DefaultProperty = false;
    }
}

} // namespace

bool ConfirmDefaultMember(const ProgramContext& context, const JOVClass& Class, DefaultMemberKind kind,
                          const std::string& StoredName) {
    const QuestionTexts& texts = TextsFor(kind);
    const bool method = kind == DefaultMemberKind::Method;
    const std::vector<std::string> ownKind =
        method ? DefaultMethods(Class, &StoredName) : DefaultProperties(Class, &StoredName);
    // Other members of its own kind are asked about first. A Cancel there means the other kind is
    // never queried.
    if (!AskGroup(context, texts.Title, texts.OwnKind, ownKind, StoredName)) {
        return false;
    }
    // No name is left out here, because a member of the other kind can never be the member under
    // edit.
    const std::vector<std::string> otherKind =
        method ? DefaultProperties(Class, nullptr) : DefaultMethods(Class, nullptr);
    return AskGroup(context, texts.Title, texts.OtherKind, otherKind, StoredName);
}

// An unchanged setting writes nothing, so OK on an untouched box leaves the other members' flags
// alone.
void ApplyDefaultMember(JOVClass& Class, DefaultMemberKind kind, bool& MemberFlag, bool Checked) {
    if (Checked == MemberFlag) {
        return;
    }
    const bool method = kind == DefaultMemberKind::Method;
    // Clearing its own kind runs in both directions. When the box is unticked, this also clears
    // the member itself before its flag is written back as false.
    if (method) {
        ClearMethodDefaults(Class);
    } else {
        ClearPropertyDefaults(Class);
    }
    // Only turning the flag on clears the other kind. Example: ticking property P clears every
    // property flag and every method flag, then sets P's flag to true.
    if (Checked) {
        if (method) {
            ClearPropertyDefaults(Class);
        } else {
            ClearMethodDefaults(Class);
        }
    }
    MemberFlag = Checked;
}
