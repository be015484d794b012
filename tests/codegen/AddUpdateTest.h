#pragma once

#include "MethodTest.h"

#include <string>
#include <vector>

// A method test with the projects the Add and Update writers are shown on.
class AddUpdateTest : public MethodTest {
protected:
    // Customer, its Orders and their lines on the table "Order Details": every
    // type class, a relationship column in each child, Deleted and Modified
    // properties, an identity column, a field "2ndLine", the key kinds of
    // Update (Long, String, a String and an Integer out of list order).
    void BuildOrderTree();

    // The Add and Update of the class, as the section holds them, in the
    // class's method order.
    MOXOutputs AddAndUpdate(const JOVClass& Class);
    std::vector<std::string> AddLines(const JOVClass& Class);
    std::vector<std::string> UpdateLines(const JOVClass& Class);
};
