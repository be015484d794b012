/*
 * Looks a clicked node up in three constant tables: fixed keys for fixed nodes, names for class or
 * collection nodes, then the node's Tag when the key found nothing.
 */
#include "NodeSelection.h"

#include <array>

namespace {

// One table row; its State, Kind and Hint fill SelectionState, DisplayKind and Hint in that order.
struct Rule {
    const char* Name;
    int State;
    long Kind;
    HintChange Hint;
};

constexpr std::array<Rule, 13> FixedKeyRules{{
    {"VBProjectTestFile", 6, 13, HintChange::Unchanged},
    {"VBProjectGroupFile", 6, 14, HintChange::Unchanged},
    {"VBProjectFile", 6, 12, HintChange::Unchanged},
    {"JOVRequiredProjects", 6, 9, HintChange::Unchanged},
    {"JOVRequired", 6, 6, HintChange::Unchanged},
    {"JOVRequiredModules", 6, 7, HintChange::Unchanged},
    {"JOVRequiredClassModules", 6, 8, HintChange::Unchanged},
    {"JOVGlobals", 6, 10, HintChange::Unchanged},
    {"JOVWRAPPER", 6, 11, HintChange::Unchanged},
    {"Root", 2, 0, HintChange::Shown},
    {"JOVParent", 4, 1, HintChange::Hidden},
    {"TypeOf", 6, 2, HintChange::Hidden},
    {"Class", 8, 3, HintChange::Shown},
}};

// "Table" is no fixed key: it names a class called "Table", whatever its Tag.
constexpr std::array<Rule, 1> NameRules{{
    {"Table", 3, 4, HintChange::Hidden},
}};

constexpr std::array<Rule, 6> TagRules{{
    {"Class", 7, 4, HintChange::Hidden},
    {"Domain", 5, 4, HintChange::Hidden},
    {"Table", 3, 4, HintChange::Hidden},
    {"ClassCollection", 7, 5, HintChange::Hidden},
    {"DomainCollection", 5, 5, HintChange::Hidden},
    {"TableCollection", 3, 5, HintChange::Hidden},
}};

// Linear scan, first exact match; the names are distinct within each table.
template <std::size_t N> const Rule* Find(const std::array<Rule, N>& rules, const std::string& name) {
    for (const Rule& rule : rules) {
        if (name == rule.Name) {
            return &rule;
        }
    }
    return nullptr;
}

} // namespace

NodeSelection SelectionOfNode(const NodeKey& Key, const std::string& Tag) {
    // Key rules win over Tag rules: a class node named "Table" with Tag "Class" gets State 3 from
    // NameRules, not 7 from TagRules.
    const Rule* rule =
        Key.Kind == NodeKind::Fixed ? Find(FixedKeyRules, Key.Name) : Find(NameRules, Key.Name);
    if (rule == nullptr) {
        rule = Find(TagRules, Tag);
    }
    if (rule == nullptr) {
        // No rule: both optionals stay empty and Hint keeps its Hidden default.
        return {};
    }
    return {rule->State, rule->Kind, rule->Hint};
}
