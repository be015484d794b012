#include "Modifications.h"

#include "ErrorInformation.h"

namespace JOVCS {
namespace {

// The insert steps and the update steps of one modification are not part of
// this build: a directive that holds a modification fails with this error
// instead of pretending to have done it.
[[noreturn]] void ExecuteModification(pugi::xml_node, const std::string&, db::Connection&, const xmlAssist&,
                                      pugi::xml_node) {
    RaiseExecutorError(
        ExecutorErrors::NotAvailable,
        "Carrying out inserts, updates and deletes is not available in this build of the executor.");
}

} // namespace

void ExecuteModifications(pugi::xml_node root, const std::string& OP, db::Connection& main,
                          const xmlAssist& result) {
    if (OP != "AddNew" && OP != "Update") {
        return;
    }
    const pugi::xml_node mods = result.AddElement("Mods", result.Document()->first_child());
    const pugi::xml_node container = root.first_child();
    if (!container) {
        RaiseExecutorError(ExecutorErrors::InvalidDirective, "The directive has no modification container.");
    }
    for (pugi::xml_node modification : container.children()) {
        if (modification.type() != pugi::node_element) {
            RaiseExecutorError(ExecutorErrors::InvalidDirective,
                               "The modification container holds a node that is not an element.");
        }
        ExecuteModification(modification, OP, main, result, mods);
    }
}

} // namespace JOVCS
