/*
 * Checks JOVClasses, the project's class list: adding classes, renaming them with ChangeClassName,
 * the NewClassAdded and ClassNameChanged events, the duplicate-name box, and how parent names
 * follow a rename. ClassesFixture records each event as text and keys every class it adds by its
 * name, so each test can compare the list's order and its announcements. The last tests check key
 * lookups in MOXClassCollectionNames, and the duplicate handling of MOXMembers and its members'
 * lifetime.
 */
#include "JOVClasses.h"
#include "MOXClassCollectionNames.h"
#include "ModelFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// added records the class names NewClassAdded announces; renamed records each change from
// ClassNameChanged as "old>new".
struct ClassesFixture : ModelFixture {
    JOVClasses classes{context};
    std::vector<std::string> added;
    std::vector<std::string> renamed;

    // The listeners are attached before any class is added, so every announcement is recorded.
    ClassesFixture() {
        classes.NewClassAdded.AddListener([this](const std::string& name) { added.push_back(name); });
        classes.ClassNameChanged.AddListener(
            [this](const std::string& from, const std::string& to) { renamed.push_back(from + ">" + to); });
    }

    std::shared_ptr<JOVClass> Add(const std::string& name, const std::string& parent = {}) {
        auto c = std::make_shared<JOVClass>(context);
        c->ClassName = name;
        c->ParentClassName = parent;
        classes.AddExisting(c, name);
        return c;
    }

    // Gives the class names in iteration order, which is how each test sees a rename move a class.
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        for (const auto& c : classes) {
            names.push_back(c->ClassName);
        }
        return names;
    }
};

using Names = std::vector<std::string>;

// ClassName is set before the call, which passes both names. The class is re-keyed under "Client",
// and lookups find that key without regard to case. It moves from first to last place, and one
// change event is raised.
TEST(JOVClassesTest, ARenamedClassMovesToTheEnd) {
    ClassesFixture f;
    auto first = f.Add("Customer");
    f.Add("Order");
    f.Add("Product");
    first->ClassName = "Client";
    EXPECT_TRUE(f.classes.ChangeClassName(first, "Customer", "Client"));
    EXPECT_EQ(f.Order(), (Names{"Order", "Product", "Client"}));
    EXPECT_EQ(f.classes.Item("client"), first);
    EXPECT_EQ(f.classes.Item("Customer"), nullptr);
    EXPECT_EQ(f.renamed, (Names{"Customer>Client"}));
}

// Both "CUSTOMER", which is the class's own name in other case, and "order" clash, so each rename
// is refused with a box that is not shown when unattended; the order and events stay unchanged.
TEST(JOVClassesTest, ARenameToAHeldNameShowsTheBoxAndChangesNothing) {
    ClassesFixture f;
    auto customer = f.Add("Customer");
    f.Add("Order");
    for (const std::string name : {"CUSTOMER", "order"}) {
        EXPECT_FALSE(f.classes.ChangeClassName(customer, "Customer", name));
    }
    EXPECT_EQ(f.Order(), (Names{"Customer", "Order"}));
    EXPECT_TRUE(f.renamed.empty());
    ASSERT_EQ(f.ui.Boxes.size(), 2u);
    EXPECT_EQ(f.ui.Boxes[0].Title, "Duplicate Class Name");
    EXPECT_EQ(f.ui.Boxes[0].Text,
              "The Class Name already exists in this project. Please change the Class Name then click OK.");
    EXPECT_EQ(f.ui.Boxes[0].Icon, MsgIcon::Information);
    EXPECT_FALSE(f.ui.Boxes[0].ShowWhenUnattended);
}

// An old name the list does not hold produces an error report headed by the class and routine,
// with the Exclamation icon, and nothing is changed.
TEST(JOVClassesTest, ARenameFromANameNotHeldIsReportedAndUndone) {
    ClassesFixture f;
    auto customer = f.Add("Customer");
    EXPECT_FALSE(f.classes.ChangeClassName(customer, "Missing", "Client"));
    EXPECT_EQ(f.Order(), (Names{"Customer"}));
    EXPECT_EQ(f.classes.Item("Client"), nullptr);
    EXPECT_TRUE(f.renamed.empty());
    ASSERT_EQ(f.ui.Boxes.size(), 1u);
    EXPECT_EQ(f.ui.Boxes[0].Icon, MsgIcon::Exclamation);
    EXPECT_EQ(f.ui.Boxes[0].Text.rfind("Class Name: JOVClasses\r\nRoutine: ChangeClassName\r\n", 0), 0u);
}

// The event announces the class's ClassName, not the key it was stored under. While a project is
// being opened the class is still added, but no event is raised.
TEST(JOVClassesTest, AddExistingAnnouncesTheClassNameUnlessAProjectIsBeingRead) {
    ClassesFixture f;
    auto c = std::make_shared<JOVClass>(f.context);
    c->ClassName = "Customer";
    EXPECT_TRUE(f.classes.AddExisting(c, "CustomerKey"));
    EXPECT_EQ(f.classes.Item("CustomerKey"), c);
    EXPECT_EQ(f.added, (Names{"Customer"}));

    f.context.IsOpeningProject = true;
    f.Add("Order");
    EXPECT_EQ(f.classes.Count(), 2);
    EXPECT_EQ(f.added, (Names{"Customer"}));
}

// Passing false as the third argument suppresses the box, but the add is refused either way: the
// count stays at 1 and no event is raised.
TEST(JOVClassesTest, AddExistingWithAHeldKeyShowsTheBoxOnlyWhenAsked) {
    ClassesFixture f;
    f.Add("Customer");
    auto again = std::make_shared<JOVClass>(f.context);
    EXPECT_FALSE(f.classes.AddExisting(again, "customer", false));
    EXPECT_TRUE(f.ui.Boxes.empty());
    EXPECT_FALSE(f.classes.AddExisting(again, "customer"));
    ASSERT_EQ(f.ui.Boxes.size(), 1u);
    EXPECT_EQ(f.ui.Boxes[0].Title, "Duplicate Class Name");
    EXPECT_EQ(f.classes.Count(), 1);
    EXPECT_EQ(f.added, (Names{"Customer"}));
}

// A class added without a key can be found only by position, counted from 1.
TEST(JOVClassesTest, AddExistingWithoutAKeyIsReachableByPositionOnly) {
    ClassesFixture f;
    auto c = std::make_shared<JOVClass>(f.context);
    c->ClassName = "Loose";
    EXPECT_TRUE(f.classes.AddExisting(c));
    EXPECT_EQ(f.classes.Item("Loose"), nullptr);
    EXPECT_EQ(f.classes.Item(1), c);
}

// The change stands, so the answer is success; the listener's error is
// reported on its own.
TEST(JOVClassesTest, AListenerThatFailsIsReportedAndTheChangeStillSucceeds) {
    // The listener exceptions are caught and reported, each naming the routine that raised its
    // event, and both the add and the rename stand.
    ClassesFixture f;
    f.classes.NewClassAdded.AddListener([](const std::string&) { throw std::runtime_error("no such node"); });
    f.classes.ClassNameChanged.AddListener(
        [](const std::string&, const std::string&) { throw std::runtime_error("no such key"); });
    auto c = std::make_shared<JOVClass>(f.context);
    EXPECT_TRUE(f.classes.AddExisting(c, "Customer"));
    EXPECT_EQ(f.classes.Item("Customer"), c);
    EXPECT_TRUE(f.classes.ChangeClassName(c, "Customer", "Client"));
    EXPECT_EQ(f.classes.Item("Client"), c);
    EXPECT_EQ(f.classes.Count(), 1);
    ASSERT_EQ(f.ui.Boxes.size(), 2u);
    EXPECT_NE(f.ui.Boxes[0].Text.find("Routine: AddExisting"), std::string::npos);
    EXPECT_NE(f.ui.Boxes[0].Text.find("no such node"), std::string::npos);
    EXPECT_NE(f.ui.Boxes[1].Text.find("Routine: ChangeClassName"), std::string::npos);
    EXPECT_NE(f.ui.Boxes[1].Text.find("no such key"), std::string::npos);
}

// Only direct children whose parent name matches exactly, case included, are changed; "customer"
// and the grandchild keep their parent names.
TEST(JOVClassesTest, ChildrenFollowTheirParentsNewNameExactly) {
    ClassesFixture f;
    auto customer = f.Add("Customer");
    auto order = f.Add("Order", "Customer");
    auto note = f.Add("Note", "customer");
    auto line = f.Add("Line", "Order");
    f.classes.RenameParentClassName("Customer", "Client");
    EXPECT_EQ(order->ParentClassName, "Client");
    EXPECT_EQ(note->ParentClassName, "customer");
    EXPECT_EQ(line->ParentClassName, "Order");
    EXPECT_EQ(customer->ParentClassName, "");
}

// Removing by an unknown key or by an out-of-range position raises nothing and leaves the count
// unchanged.
TEST(JOVClassesTest, RemoveOfAMissingClassIsIgnoredAndClearEmptiesTheList) {
    ClassesFixture f;
    f.Add("Customer");
    f.classes.Remove("Missing");
    f.classes.Remove(5);
    EXPECT_EQ(f.classes.Count(), 1);
    f.classes.Clear();
    EXPECT_EQ(f.classes.Count(), 0);
}

// Only keys count, compared without regard to case; an entry added without a key, an empty name
// and the position "1" are never found.
TEST(MOXClassCollectionNamesTest, ClassNameExistsOnlyForKeys) {
    MOXClassCollectionNames names;
    names.Add("Customer", "Customer");
    names.Add("Loose");
    EXPECT_TRUE(names.ClassNameExists("CUSTOMER"));
    EXPECT_FALSE(names.ClassNameExists("Loose"));
    EXPECT_FALSE(names.ClassNameExists(""));
    EXPECT_FALSE(names.ClassNameExists("1"));
    names.Remove("Customer");
    EXPECT_FALSE(names.ClassNameExists("Customer"));
}

// The duplicate check ignores case, and the box quotes the key that was refused, "NAME", not the
// one already held; the refused Add returns nullptr.
TEST(MOXMembersTest, TheDuplicateBoxQuotesTheKey) {
    ModelFixture f;
    MOXMembers members(f.context);
    members.Add("Name", "Name");
    EXPECT_EQ(members.Add("Other", "NAME"), nullptr);
    ASSERT_EQ(f.ui.Boxes.size(), 1u);
    EXPECT_EQ(f.ui.Boxes[0].Title, "Duplicate Member Name");
    EXPECT_EQ(f.ui.Boxes[0].Text,
              "The Class Member Name: 'NAME' has already been used. Class Member Names must be "
              "unique. Please change the name and try again.");
    EXPECT_EQ(f.ui.Boxes[0].Icon, MsgIcon::Information);

    // Names without a key are never refused.
    EXPECT_NE(members.Add("Name"), nullptr);
    EXPECT_NE(members.Add("Name"), nullptr);
    EXPECT_EQ(members.Count(), 3);
}

// When the run is unattended the box title and text go to the error stream, joined by ": ", and no
// box appears.
TEST(MOXMembersTest, AnUnattendedRunWritesTheDuplicateToStandardError) {
    ModelFixture f;
    f.context.Unattended = true;
    MOXMembers members(f.context);
    members.Add("Name", "Name");
    EXPECT_EQ(members.Add("Other", "NAME"), nullptr);
    EXPECT_TRUE(f.ui.Boxes.empty());
    EXPECT_NE(
        f.errors.str().find("Duplicate Member Name: The Class Member Name: 'NAME' has already been used."),
        std::string::npos);
}

// Many members, each the one Item finds and each still readable where a
// caller holds it after the registry is gone.
TEST(MOXMembersTest, MembersStayWhatTheyWereAddedAs) {
    // After Member7 is removed, Member8 is still found and "member7" can be added again, which
    // brings the count back to 100. The held pointers outlive the registry at the end of the
    // block, and each still reads the name it was added with.
    ModelFixture f;
    std::vector<std::shared_ptr<MOXMember>> held;
    {
        MOXMembers members(f.context);
        for (int i = 0; i < 100; ++i) {
            held.push_back(members.Add("Member" + std::to_string(i), "Member" + std::to_string(i)));
        }
        members.Remove("Member7");
        EXPECT_EQ(members.Item("member8"), held[8]);
        EXPECT_EQ(members.Item("Member7"), nullptr);
        EXPECT_EQ(members.Add("member7", "member7")->MemberName, "member7");
        EXPECT_EQ(members.Count(), 100);
    }
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(held[static_cast<std::size_t>(i)]->MemberName, "Member" + std::to_string(i));
    }
}

} // namespace
