#include "DesignIcons.h"

#include <QPixmap>
#include <map>

namespace {

// A table: a dark header over white cells.
const char* const TableImage[] = {
    "16 16 4 1",        "  c None",         ". c #1F4E9A",      "+ c #FFFFFF",      "- c #9AA8C0",
    "                ", " .............. ", " .............. ", " .............. ", " .+++-++++-+++. ",
    " .+++-++++-+++. ", " .------------. ", " .+++-++++-+++. ", " .+++-++++-+++. ", " .------------. ",
    " .+++-++++-+++. ", " .+++-++++-+++. ", " .+++-++++-+++. ", " .............. ", "                ",
    "                ",
};

// A stored procedure: a written page with a folded corner.
const char* const ProcedureImage[] = {
    "16 16 4 1",        "  c None",         "# c #7A4B00",      "o c #FFE9A8",      "= c #B07800",
    "                ", "  #########     ", "  #ooooooo##    ", "  #ooooooo#o#   ", "  #ooooooo####  ",
    "  #o========o#  ", "  #oooooooooo#  ", "  #o========o#  ", "  #oooooooooo#  ", "  #o========o#  ",
    "  #oooooooooo#  ", "  #o========o#  ", "  #oooooooooo#  ", "  #oooooooooo#  ", "  ############  ",
    "                ",
};

const std::map<std::string, const char* const*>& Images() {
    static const std::map<std::string, const char* const*> images{
        {"Table", TableImage},
        {"SP", ProcedureImage},
    };
    return images;
}

} // namespace

QIcon DesignIcon(const std::string& key) {
    const auto found = Images().find(key);
    if (found == Images().end()) {
        return {};
    }
    return QIcon(QPixmap(found->second));
}
