/*
 * Table-driven test that records how each model list behaves where the lists depart from the
 * common rules. The cases are: Add and AddExisting under a held key, Item with a missing key or
 * position, Remove of a missing key, and whether Clear exists. Rows pairs each list's expected
 * Departures with a lambda that builds the list on a fixture and passes ListOps lambdas to
 * Observe. Observe seeds one item under "Key", then runs each operation through Watch. Watch folds
 * the answer, any VbError number, any new message box and the count into one string. The test
 * compares observed with expected for each row, under a trace naming the list.
 */
#include "Columns.h"
#include "JOVArguments.h"
#include "JOVClasses.h"
#include "MOXClassCollectionNames.h"
#include "MOXColumns.h"
#include "MOXEnumerations.h"
#include "MOXEventParameters.h"
#include "MOXEvents.h"
#include "MOXKeys.h"
#include "MOXLookupFields.h"
#include "MOXMembers.h"
#include "MOXMethods.h"
#include "MOXProperties.h"
#include "MOXRelationships.h"
#include "ModelFixture.h"
#include "SPParameters.h"
#include "SPs.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// How a list answers the operations where the lists depart from the common
// rules, each tried on a list holding one item under "Key".
struct Departures {
    std::string AddHeldKey;         // Add under "KEY"
    std::string AddExistingHeldKey; // AddExisting under "KEY"
    // Outcome of Item("Other"), a key the list does not hold.
    std::string ItemMissingKey;
    // Outcome of Item(2), which is past the end because only one item is held.
    std::string ItemMissingPosition;
    // Outcome of Remove("Other"); "ignored" means it returned without raising.
    std::string RemoveMissing;
    // "yes" when the list type has a Clear member and "no" otherwise; this is decided at compile
    // time, and Clear is never called.
    std::string Clear;

    // The defaulted comparison checks all six strings, so EXPECT_EQ can compare a whole row in one
    // step.
    bool operator==(const Departures&) const = default;
};

// Prints every field, so a failed EXPECT_EQ shows the expected and observed outcomes side by side.
std::ostream& operator<<(std::ostream& out, const Departures& d) {
    return out << "{Add: " << d.AddHeldKey << "; AddExisting: " << d.AddExistingHeldKey
               << "; Item(key): " << d.ItemMissingKey << "; Item(position): " << d.ItemMissingPosition
               << "; Remove: " << d.RemoveMissing << "; Clear: " << d.Clear << "}";
}

// The operations of one list, as lambdas over the list; an empty Add or
// AddExisting means that the list has none.
template <class List> struct ListOps {
    std::function<void(List&, const std::string&)> Put; // appends one item under a key
    // Returns the new item erased to shared_ptr<void>, because only null or non-null is judged;
    // this lets one signature serve every item type.
    std::function<std::shared_ptr<void>(List&, const std::string&)> Add;
    // Answers the list's own bool result for AddExisting.
    std::function<bool(List&, const std::string&)> AddExisting;
};

// What an operation answered, whether it showed a box, and how many items
// the list holds afterwards.
template <class List>
std::string Watch(ModelFixture& f, const List& list, const std::function<std::string()>& operation) {
    // Boxes are counted before the operation, so only a box shown by this operation marks the
    // outcome.
    const std::size_t boxes = f.ui.Boxes.size();
    std::string outcome;
    try {
        outcome = operation();
    } catch (const VbError& error) {
        // Only a VbError becomes "error N"; any other exception escapes and fails the test.
        outcome = "error " + std::to_string(error.Number);
    }
    if (f.ui.Boxes.size() > boxes) {
        outcome = "box, " + outcome;
    }
    // For example, an Add that raises 457 while the seeded item stays gives "error 457, 1 held";
    // an Add that returns null after showing a box gives "box, null, 1 held".
    return outcome + ", " + std::to_string(list.Count()) + " held";
}

template <class List> Departures Observe(ModelFixture& f, List& list, const ListOps<List>& ops) {
    // Every operation below runs against this one item under "Key": "KEY" differs only in case, so
    // it hits the held key, while "Other" and position 2 miss.
    ops.Put(list, "Key");
    Departures d;
    // An empty std::function marks a list without Add, and Watch is then not run for it.
    d.AddHeldKey =
        !ops.Add ? "no Add" : Watch(f, list, [&] { return ops.Add(list, "KEY") ? "item" : "null"; });
    d.AddExistingHeldKey =
        !ops.AddExisting ? "no AddExisting"
                         : Watch(f, list, [&] { return ops.AddExisting(list, "KEY") ? "true" : "false"; });
    d.ItemMissingKey = Watch(f, list, [&] { return list.Item("Other") ? "item" : "null"; });
    d.ItemMissingPosition = Watch(f, list, [&] { return list.Item(2) ? "item" : "null"; });
    d.RemoveMissing = Watch(f, list, [&] {
        list.Remove("Other");
        return "ignored";
    });
    // The requires-expression is checked for each List type at compile time, so lists without
    // Clear still compile here.
    d.Clear = requires(List & l) {
        l.Clear();
    }
    ? "yes" : "no";
    return d;
}

// One table entry: the list's name for the trace, the answers it should give, and a lambda that
// produces the answers it actually gives.
struct Row {
    std::string List;
    Departures Expected;
    std::function<Departures(ModelFixture&)> Observed;
};

// Shared outcomes; "1 held" shows the operation neither removed the seeded item nor added one.
const std::string Raises457 = "error 457, 1 held";
const std::string NotFoundByKey = "error 5, 1 held";
const std::string NotFoundByPosition = "error 9, 1 held";
const std::string Null = "null, 1 held";

std::vector<Row> Rows() {
    return {
        {"JOVClasses",
         {"no Add", "box, false, 1 held", Null, Null, "ignored, 1 held", "yes"},
         [](ModelFixture& f) {
             JOVClasses list(f.context);
             // JOVClasses has no Add, so Put seeds the list through AddExisting. The wrapper drops
             // the bool so it fits Put's void signature.
             auto put = [&f](JOVClasses& l, const std::string& key) {
                 return l.AddExisting(std::make_shared<JOVClass>(f.context), key);
             };
             return Observe<JOVClasses>(f, list, {[put](auto& l, auto& k) { put(l, k); }, nullptr, put});
         }},
        {"MOXClassCollectionNames",
         {Raises457, "no AddExisting", NotFoundByKey, NotFoundByPosition, "ignored, 1 held", "no"},
         [](ModelFixture& f) {
             MOXClassCollectionNames list;
             // The key string is passed as both arguments. The same lambda serves as Put, where
             // std::function<void> discards its result, and as Add.
             auto add = [](MOXClassCollectionNames& l, const std::string& key) { return l.Add(key, key); };
             return Observe<MOXClassCollectionNames>(f, list, {add, add, nullptr});
         }},
        {"MOXMembers",
         {"box, null, 1 held", "no AddExisting", Null, Null, NotFoundByKey, "no"},
         [](ModelFixture& f) {
             // Here Add under a held key shows a box and returns null, and Remove of a missing key
             // raises 5, while missing Item lookups answer null.
             MOXMembers list(f.context);
             auto add = [](MOXMembers& l, const std::string& key) { return l.Add(key, key); };
             return Observe<MOXMembers>(f, list, {add, add, nullptr});
         }},
        {"MOXProperties",
         {"item, 1 held", "false, 1 held", Null, Null, NotFoundByKey, "no"},
         [](ModelFixture& f) {
             // Add under a held key returns an item, yet the count stays 1, so that item is not
             // listed.
             MOXProperties list;
             auto add = [](MOXProperties& l, const std::string& key) {
                 return l.Add(false, true, false, "", "", false, key, "String", "Public", false, "", true,
                              true, false, 0, false, "", "", false, false, nullptr, key);
             };
             auto addExisting = [](MOXProperties& l, const std::string& key) {
                 return l.AddExisting(std::make_shared<MOXProperty>(), key);
             };
             return Observe<MOXProperties>(f, list, {add, add, addExisting});
         }},
        {"MOXLookupFields",
         {Raises457, "false, 1 held", NotFoundByKey, NotFoundByPosition, NotFoundByKey, "yes"},
         [](ModelFixture& f) {
             // One of the lists that raises for every miss, 457 on Add and 5 or 9 on lookups, yet
             // AddExisting answers false without a box.
             MOXLookupFields list;
             auto add = [](MOXLookupFields& l, const std::string& key) {
                 return l.Add("Field", "Text", key, key);
             };
             auto addExisting = [](MOXLookupFields& l, const std::string& key) {
                 return l.AddExisting(std::make_shared<MOXLookupField>(), key);
             };
             return Observe<MOXLookupFields>(f, list, {add, add, addExisting});
         }},
        {"MOXKeys",
         {Raises457, "true, 1 held", Null, Null, NotFoundByKey, "yes"},
         [](ModelFixture& f) {
             MOXKeys list(f.context);
             auto add = [](MOXKeys& l, const std::string& key) { return l.Add(0, nullptr, key); };
             // Both lambdas capture the fixture by reference, which is safe only while Observe
             // runs inside this row's lambda.
             auto addExisting = [&f](MOXKeys& l, const std::string& key) {
                 return l.AddExisting(std::make_shared<MOXKey>(f.context), key);
             };
             return Observe<MOXKeys>(f, list, {add, add, addExisting});
         }},
        {"MOXColumns",
         {Raises457, "true, 1 held", Null, Null, NotFoundByKey, "no"},
         [](ModelFixture& f) {
             MOXColumns list(f.context);
             auto add = [](MOXColumns& l, const std::string& key) { return l.Add(key, "Long", "", key); };
             auto addExisting = [](MOXColumns& l, const std::string& key) {
                 return l.AddExisting(std::make_shared<MOXColumn>(), key);
             };
             return Observe<MOXColumns>(f, list, {add, add, addExisting});
         }},
        {"Columns",
         {Raises457, "true, 1 held", NotFoundByKey, NotFoundByPosition, NotFoundByKey, "no"},
         [](ModelFixture& f) {
             Columns list(f.context);
             auto add = [](Columns& l, const std::string& key) {
                 return l.Add(key, "Long", "ParentID", key);
             };
             auto addExisting = [](Columns& l, const std::string& key) {
                 return l.AddExisting(std::make_shared<MOXColumn>(), key);
             };
             return Observe<Columns>(f, list, {add, add, addExisting});
         }},
        {"MOXRelationships",
         {Null, "true, 1 held", Null, Null, NotFoundByKey, "yes"},
         [](ModelFixture& f) {
             MOXRelationships list(f.context);
             auto add = [](MOXRelationships& l, const std::string& key) {
                 return l.Add(key, "Parent", nullptr, key);
             };
             auto addExisting = [&f](MOXRelationships& l, const std::string& key) {
                 return l.AddExisting(std::make_shared<MOXRelationship>(f.context), key);
             };
             return Observe<MOXRelationships>(f, list, {add, add, addExisting});
         }},
        {"MOXMethods",
         {Raises457, "false, 1 held", Null, Null, NotFoundByKey, "no"},
         [](ModelFixture& f) {
             MOXMethods list;
             auto add = [](MOXMethods& l, const std::string& key) {
                 return l.Add(key, false, nullptr, "", "Public", false, key);
             };
             auto addExisting = [](MOXMethods& l, const std::string& key) {
                 return l.AddExisting(std::make_shared<MOXMethod>(), key);
             };
             return Observe<MOXMethods>(f, list, {add, add, addExisting});
         }},
        {"MOXEvents",
         {Raises457, "false, 1 held", Null, Null, NotFoundByKey, "no"},
         [](ModelFixture& f) {
             MOXEvents list;
             auto add = [](MOXEvents& l, const std::string& key) { return l.Add(key, nullptr, false, key); };
             auto addExisting = [](MOXEvents& l, const std::string& key) {
                 return l.AddExisting(std::make_shared<moxEvent>(), key);
             };
             return Observe<MOXEvents>(f, list, {add, add, addExisting});
         }},
        {"JOVArguments",
         {Raises457, "false, 1 held", NotFoundByKey, NotFoundByPosition, NotFoundByKey, "yes"},
         [](ModelFixture& f) {
             JOVArguments list;
             auto add = [](JOVArguments& l, const std::string& key) {
                 return l.Add("", 1, true, key, "Long", false, "", false, key);
             };
             auto addExisting = [](JOVArguments& l, const std::string& key) {
                 return l.AddExisting(std::make_shared<MOXParameter>(), key);
             };
             return Observe<JOVArguments>(f, list, {add, add, addExisting});
         }},
        {"MOXEventParameters",
         {Raises457, "false, 1 held", NotFoundByKey, NotFoundByPosition, NotFoundByKey, "yes"},
         [](ModelFixture& f) {
             MOXEventParameters list;
             auto add = [](MOXEventParameters& l, const std::string& key) {
                 return l.Add(1, true, key, "Long", false, "", false, key);
             };
             auto addExisting = [](MOXEventParameters& l, const std::string& key) {
                 return l.AddExisting(std::make_shared<MOXParameter>(), key);
             };
             return Observe<MOXEventParameters>(f, list, {add, add, addExisting});
         }},
        {"MOXEnumerations",
         {Raises457, "no AddExisting", NotFoundByKey, NotFoundByPosition, NotFoundByKey, "no"},
         [](ModelFixture& f) {
             MOXEnumerations list;
             auto add = [](MOXEnumerations& l, const std::string& key) { return l.Add(key, key); };
             return Observe<MOXEnumerations>(f, list, {add, add, nullptr});
         }},
        {"MOXEnumValues",
         {Raises457, "no AddExisting", NotFoundByKey, NotFoundByPosition, NotFoundByKey, "no"},
         [](ModelFixture& f) {
             MOXEnumValues list;
             auto add = [](MOXEnumValues& l, const std::string& key) { return l.Add(key, Variant(1), key); };
             return Observe<MOXEnumValues>(f, list, {add, add, nullptr});
         }},
        {"SPs",
         {Raises457, "no AddExisting", NotFoundByKey, NotFoundByPosition, NotFoundByKey, "no"},
         [](ModelFixture& f) {
             SPs list;
             auto add = [](SPs& l, const std::string& key) { return l.Add(key, nullptr, key); };
             return Observe<SPs>(f, list, {add, add, nullptr});
         }},
        {"SPParameters",
         {Raises457, "false, 1 held", NotFoundByKey, NotFoundByPosition, NotFoundByKey, "no"},
         [](ModelFixture& f) {
             SPParameters list;
             auto add = [](SPParameters& l, const std::string& key) { return l.Add(key, "int", 3, key); };
             auto addExisting = [](SPParameters& l, const std::string& key) {
                 return l.AddExisting(std::make_shared<SPParameter>(), key);
             };
             return Observe<SPParameters>(f, list, {add, add, addExisting});
         }},
    };
}

// A fresh fixture for each row keeps boxes shown by one list from counting against the next.
TEST(ListDeparturesTest, EachListAnswersAsItsDeparturesSay) {
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.List);
        ModelFixture f;
        EXPECT_EQ(row.Observed(f), row.Expected);
    }
}

} // namespace
