#include "Modifications.h"

#include "DirectiveNodes.h"
#include "ErrorInformation.h"
#include "ObjectNames.h"
#include "SqlText.h"
#include "xmlAssist.h"

#include <iterator>
#include <optional>
#include <unordered_map>
#include <vector>

namespace JOVCS {
namespace {

// The alias through which a modification's Query addresses its table.
const char* const QueryAlias = "a";

std::string WithoutBrackets(std::string column) {
    std::erase(column, '[');
    std::erase(column, ']');
    return column;
}

// Visits every element below a node in document order.
template <class Visit> void ForEachElement(pugi::xml_node within, Visit visit) {
    struct Walker : pugi::xml_tree_walker {
        Visit& Visitor;
        explicit Walker(Visit& visit) : Visitor(visit) {}
        bool for_each(pugi::xml_node& node) override {
            if (node.type() == pugi::node_element) {
                Visitor(node);
            }
            return true;
        }
    } walker(visit);
    within.traverse(walker);
}

// The elements below a node by name, each name's in document order. Names
// are views of the elements' own: the work writes values into the directive
// but never adds, removes or renames an element, so they hold for the run.
using ElementIndex = std::unordered_map<std::string_view, std::vector<pugi::xml_node>>;

ElementIndex ElementsByName(pugi::xml_node within) {
    ElementIndex index;
    ForEachElement(within, [&](pugi::xml_node element) { index[element.name()].push_back(element); });
    return index;
}

// The first element of each name in a document.
std::unordered_map<std::string_view, pugi::xml_node> FirstElementsByName(pugi::xml_node document) {
    std::unordered_map<std::string_view, pugi::xml_node> first;
    ForEachElement(document, [&](pugi::xml_node element) { first.try_emplace(element.name(), element); });
    return first;
}

// The node after one in document order, without leaving within.
pugi::xml_node NextBelow(pugi::xml_node node, pugi::xml_node within) {
    if (node.first_child()) {
        return node.first_child();
    }
    for (; node != within; node = node.parent()) {
        if (node.next_sibling()) {
            return node.next_sibling();
        }
    }
    return {};
}

// A node with at most this many nodes below it is searched node by node; a
// larger one is indexed by name.
constexpr std::size_t ScanLimit = 16;

// The elements named so below a node, when it has at most ScanLimit nodes.
std::optional<std::vector<pugi::xml_node>> ScanBelow(pugi::xml_node within, std::string_view name) {
    std::vector<pugi::xml_node> named;
    std::size_t visited = 0;
    for (pugi::xml_node node = within.first_child(); node; node = NextBelow(node, within)) {
        if (++visited > ScanLimit) {
            return std::nullopt;
        }
        if (node.type() == pugi::node_element && name == node.name()) {
            named.push_back(node);
        }
    }
    return named;
}

std::string QueryOf(pugi::xml_node modification) {
    std::string query = RequiredAttribute(modification, "Query");
    if (!IsOneStatement(query)) {
        RaiseExecutorError(ExecutorErrors::RefusedSql, "The Query of the modification " +
                                                           std::string(modification.name()) +
                                                           " was refused: " + OneStatementRule);
    }
    return query;
}

// The levels of the result document's elements.
enum ResultLevel : std::size_t { ModsLevel = 1, ModificationLevel, FieldsLevel, ValueLevel };

// The work of one directive on the main connection, modification by
// modification. Values that the work assigns are written into the directive,
// where later modifications read them, and into the result document.
class DirectiveRun {
public:
    DirectiveRun(pugi::xml_node root, db::Connection& main, ReplyText& result)
        : document_(root.root()), main_(main), result_(result) {}

    void Insert(pugi::xml_node modification);
    void Update(pugi::xml_node modification);

private:
    // The children of a modification that its work uses.
    struct Children {
        pugi::xml_node Fields;
        pugi::xml_node Propogations;
    };
    // The columns a modification assigns, and its identity field's name.
    struct Row {
        std::vector<db::FieldValue> Fields;
        std::string IdentityName;
    };

    Children Examine(pugi::xml_node modification) const;
    Row Assign(pugi::xml_node modification, pugi::xml_node fields) const;
    bool ParentIsDeleted(pugi::xml_node modification, pugi::xml_node propogations) const;
    void Propagate(pugi::xml_node modification, const Children& children, Row& row) const;
    void Store(pugi::xml_node modification, const db::ObjectName& table, const Children& children,
               const std::optional<db::RowLocator>& found);
    void ReturnIdentity(pugi::xml_node modification, const Children& children,
                        const std::string& identityName, const db::DbValue& identity) const;
    // Sets V of an element of the directive and adds the value to the
    // result's Fields added last.
    void Return(pugi::xml_node element, const std::string& value) const;
    // The first element of the directive that bears the name, or none. The
    // index is built the first time it is asked for.
    pugi::xml_node FirstInDirective(const std::string& name) const;
    // The elements named so below a node, in document order. A small node is
    // searched; a large one's index is built the first time the work looks
    // into it, so a lookup costs what it finds, not the size of the node.
    std::vector<pugi::xml_node> Named(pugi::xml_node within, const std::string& name) const;

    // The application's table of a modification as the catalogue spells it,
    // looked up once for each Table text of the directive.
    const db::ObjectName& TableOf(pugi::xml_node modification);

    pugi::xml_node document_;
    std::unordered_map<std::string, db::ObjectName> tables_; // by Table text
    mutable std::optional<std::unordered_map<std::string_view, pugi::xml_node>> firstElements_;
    mutable std::unordered_map<pugi::xml_node_struct*, ElementIndex> indexes_;
    db::Connection& main_;
    ReplyText& result_;
    xmlAssist directive_;
};

DirectiveRun::Children DirectiveRun::Examine(pugi::xml_node modification) const {
    Children children;
    for (pugi::xml_node child : modification.children()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        const std::string name = child.name();
        if (name == "Fields") {
            children.Fields = child;
            result_.Add(FieldsLevel, "Fields");
        } else if (name == "Propogations") {
            children.Propogations = child;
        }
    }
    return children;
}

DirectiveRun::Row DirectiveRun::Assign(pugi::xml_node modification, pugi::xml_node fields) const {
    Row row;
    row.Fields.reserve(static_cast<std::size_t>(std::distance(fields.begin(), fields.end())));
    for (pugi::xml_node field : fields.children()) {
        RequireElement(field, "The Fields of the modification ", modification.name());
        const std::string F = RequiredAttribute(field, "F");
        if (field.attribute("IsID")) {
            row.IdentityName = field.name();
            continue;
        }
        std::string V = RequiredAttribute(field, "V");
        row.Fields.push_back({WithoutBrackets(F), V == NullValue ? std::nullopt : db::DbValue(std::move(V))});
    }
    return row;
}

bool DirectiveRun::ParentIsDeleted(pugi::xml_node modification, pugi::xml_node propogations) const {
    for (pugi::xml_node propagation : propogations.children()) {
        RequireElement(propagation, "The Propogations of the modification ", modification.name());
        const pugi::xml_node parent = FirstInDirective(RequiredAttribute(propagation, "IDParentMod"));
        if (parent && std::string_view(parent.attribute("Operation").value()) == "D") {
            return true;
        }
    }
    return false;
}

void DirectiveRun::Propagate(pugi::xml_node modification, const Children& children, Row& row) const {
    for (pugi::xml_node propagation : children.Propogations.children()) {
        RequireElement(propagation, "The Propogations of the modification ", modification.name());
        const std::string parentName = RequiredAttribute(propagation, "IDParentMod");
        const pugi::xml_node parent = FirstInDirective(parentName);
        if (!parent) {
            continue;
        }
        const std::string parentField = RequiredAttribute(propagation, "ParentField");
        const std::vector<pugi::xml_node> sources = Named(parent.first_child(), parentField);
        if (sources.empty()) {
            InvalidDirective("The propagation " + std::string(propagation.name()) + " of the modification " +
                             modification.name() + " finds no field " + parentField + " in " + parentName +
                             ".");
        }
        const std::string value = RequiredAttribute(sources.front(), "V");
        const std::string childField = RequiredAttribute(propagation, "ChildField");
        const std::vector<pugi::xml_node> targets = Named(children.Fields, childField);
        if (targets.empty()) {
            InvalidDirective("The propagation " + std::string(propagation.name()) + " of the modification " +
                             modification.name() + " finds no field " + childField +
                             " to receive the value.");
        }
        // Every propagation would add a value for each field of that name:
        // names are unique within one Fields.
        if (targets.size() > 1) {
            InvalidDirective("The Fields of the modification " + std::string(modification.name()) +
                             " hold more than one field named " + childField +
                             "; a field's name must be unique within its Fields.");
        }
        // A parent's ":Null:" arrives as that text: propagated values are copied unchanged.
        row.Fields.push_back({WithoutBrackets(RequiredAttribute(targets.front(), "F")), value});
        for (pugi::xml_node target : targets) {
            Return(target, value);
        }
    }
}

void DirectiveRun::Store(pugi::xml_node modification, const db::ObjectName& table, const Children& children,
                         const std::optional<db::RowLocator>& found) {
    Row row = Assign(modification, children.Fields);
    // A row that already existed keeps its keys.
    if (children.Propogations && !found) {
        Propagate(modification, children, row);
    }
    const std::string identityColumn =
        row.IdentityName.empty()
            ? ""
            : WithoutBrackets(RequiredAttribute(Named(children.Fields, row.IdentityName).front(), "F"));
    const db::DbValue identity = found ? main_.UpdateRow(table, *found, row.Fields, identityColumn)
                                       : main_.InsertRow(table, row.Fields, identityColumn);
    if (!row.IdentityName.empty()) {
        ReturnIdentity(modification, children, row.IdentityName, identity);
    }
}

void DirectiveRun::ReturnIdentity(pugi::xml_node modification, const Children& children,
                                  const std::string& identityName, const db::DbValue& identity) const {
    if (!identity) {
        RaiseExecutorError(ExecutorErrors::NullIdentity, "The identity of the row of the modification " +
                                                             std::string(modification.name()) +
                                                             " read back as Null.");
    }
    for (pugi::xml_node element : Named(children.Fields, identityName)) {
        Return(element, *identity);
    }
}

void DirectiveRun::Return(pugi::xml_node element, const std::string& value) const {
    result_.Add(ValueLevel, element.name());
    result_.SetAttribute("V", value);
    directive_.AddAttribute("V", value, element);
}

pugi::xml_node DirectiveRun::FirstInDirective(const std::string& name) const {
    if (!firstElements_) {
        firstElements_ = FirstElementsByName(document_);
    }
    const auto found = firstElements_->find(name);
    return found != firstElements_->end() ? found->second : pugi::xml_node();
}

std::vector<pugi::xml_node> DirectiveRun::Named(pugi::xml_node within, const std::string& name) const {
    auto known = indexes_.find(within.internal_object());
    if (known == indexes_.end()) {
        if (std::optional<std::vector<pugi::xml_node>> named = ScanBelow(within, name)) {
            return std::move(*named);
        }
        known = indexes_.emplace(within.internal_object(), ElementsByName(within)).first;
    }
    const auto found = known->second.find(name);
    return found != known->second.end() ? found->second : std::vector<pugi::xml_node>();
}

const db::ObjectName& DirectiveRun::TableOf(pugi::xml_node modification) {
    std::string text = RequiredAttribute(modification, "Table");
    auto known = tables_.find(text);
    if (known == tables_.end()) {
        std::optional<db::ObjectName> table = ApplicationTable(main_, text);
        if (!table) {
            RaiseExecutorError(ExecutorErrors::RefusedName,
                               "The Table \"" + text + "\" of the modification " + modification.name() +
                                   " is not a table that the data source lists as the application's.");
        }
        known = tables_.emplace(std::move(text), std::move(*table)).first;
    }
    return known->second;
}

void DirectiveRun::Insert(pugi::xml_node modification) {
    result_.Add(ModificationLevel, modification.name());
    const db::ObjectName& table = TableOf(modification);
    const Children children = Examine(modification);
    if (children.Fields) {
        Store(modification, table, children, std::nullopt);
    }
}

void DirectiveRun::Update(pugi::xml_node modification) {
    result_.Add(ModificationLevel, modification.name());
    const db::ObjectName& table = TableOf(modification);
    const std::string operation = RequiredAttribute(modification, "Operation");
    const std::string query = QueryOf(modification);
    if (operation == "D") {
        if (const std::optional<db::RowLocator> found = main_.FindRow(table, QueryAlias, query)) {
            main_.DeleteRow(table, *found);
        }
        return;
    }
    if (operation != "U") {
        return;
    }
    const Children children = Examine(modification);
    // A row whose parent is being deleted is left alone, and the mark passes
    // on to its own children through the directive.
    if (children.Propogations && ParentIsDeleted(modification, children.Propogations)) {
        directive_.AddAttribute("Operation", "D", FirstInDirective(modification.name()));
        return;
    }
    if (children.Fields) {
        Store(modification, table, children, main_.FindRow(table, QueryAlias, query));
    }
}

// Whether a modification reads an identity back.
bool ReadsIdentity(pugi::xml_node modification) {
    for (pugi::xml_node fields : modification.children("Fields")) {
        for (pugi::xml_node field : fields.children()) {
            if (field.attribute("IsID")) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

db::Connection::Holds WorkOf(pugi::xml_node root, const std::string& OP) {
    const pugi::xml_node container = root.first_child();
    const pugi::xml_node modification = container.first_child();
    const bool oneWrite = OP == "AddNew" && container.type() == pugi::node_element &&
                          modification.type() == pugi::node_element && !modification.next_sibling() &&
                          !ReadsIdentity(modification);
    return oneWrite ? db::Connection::Holds::OneWrite : db::Connection::Holds::Statements;
}

void ExecuteModifications(pugi::xml_node root, const std::string& OP, db::Connection& main,
                          ReplyText& result) {
    if (OP != "AddNew" && OP != "Update") {
        return;
    }
    result.Add(ModsLevel, "Mods");
    const pugi::xml_node container = ContainerOf(root, "modification container");
    DirectiveRun run(root, main, result);
    for (pugi::xml_node modification : container.children()) {
        RequireElement(modification, "The modification container");
        if (OP == "AddNew") {
            run.Insert(modification);
        } else {
            run.Update(modification);
        }
    }
}

} // namespace JOVCS
