#include "DesignIcons.h"

#include <QApplication>
#include <QPixmap>
#include <QStyle>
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

// Parameter directions: a green arrow into a bar, a blue arrow out of it,
// both ways, and a red arrow that turns back.
const char* const InputImage[] = {
    "16 16 3 1",        "  c None",         "# c #2E7D32",      "| c #404040",      "                ",
    "             || ", "             || ", "       #     || ", "       ##    || ", "       ###   || ",
    " ##########  || ", " ########### || ", " ##########  || ", "       ###   || ", "       ##    || ",
    "       #     || ", "             || ", "             || ", "                ", "                ",
};

const char* const OutputImage[] = {
    "16 16 3 1",        "  c None",         "# c #1F4E9A",      "| c #404040",      "                ",
    " ||             ", " ||             ", " ||       #     ", " ||       ##    ", " ||       ###   ",
    " ||  ########## ", " ||  ###########", " ||  ########## ", " ||       ###   ", " ||       ##    ",
    " ||       #     ", " ||             ", " ||             ", "                ", "                ",
};

const char* const InputOutputImage[] = {
    "16 16 2 1",        "  c None",         "# c #7A4B00",      "                ", "                ",
    "                ", "    #      #    ", "   ##      ##   ", "  ###      ###  ", " ############## ",
    "################", " ############## ", "  ###      ###  ", "   ##      ##   ", "    #      #    ",
    "                ", "                ", "                ", "                ",
};

const char* const ReturnValueImage[] = {
    "16 16 2 1",        "  c None",         "# c #B71C1C",      "                ", "            ### ",
    "            ### ", "            ### ", "            ### ", "    #       ### ", "   ##       ### ",
    "  ###       ### ", " ###############", "################", " ###############", "  ###           ",
    "   ##           ", "    #           ", "                ", "                ",
};

// Built-in members, each with a green plus in its upper right corner: a
// method as a violet block, an event as a yellow flash, a property as a
// blue card.
const char* const MethodPlusImage[] = {
    "16 16 4 1",        "  c None",         "# c #5B2A86",      "o c #B48CD8",      "+ c #2E7D32",
    "             +  ", "             +  ", "           +++++", "             +  ", "    ######   +  ",
    "   #oooo##      ", "  ######o#      ", "  #oooo#o#      ", "  #oooo#o#      ", "  #oooo#o#      ",
    "  #oooo##       ", "  ######        ", "                ", "                ", "                ",
    "                ",
};

const char* const EventPlusImage[] = {
    "16 16 4 1",        "  c None",         "# c #8A6D00",      "o c #FFD83A",      "+ c #2E7D32",
    "             +  ", "      ####   +  ", "     #oo#  +++++", "     #o#     +  ", "    #oo#     +  ",
    "    #o####      ", "   #oooo#       ", "   ###o#        ", "     #o#        ", "    #o#         ",
    "    ##          ", "   ##           ", "   #            ", "                ", "                ",
    "                ",
};

const char* const PropertyPlusImage[] = {
    "16 16 4 1",        "  c None",         "# c #1F4E9A",      "o c #DCE6F5",      "+ c #2E7D32",
    "             +  ", "             +  ", "           +++++", "             +  ", " #########   +  ",
    " #ooooooo#      ", " #o#####o#      ", " #ooooooo#      ", " #o####oo#      ", " #ooooooo#      ",
    " #o#####o#      ", " #ooooooo#      ", " #########      ", "                ", "                ",
    "                ",
};

const std::map<std::string, const char* const*>& Images() {
    static const std::map<std::string, const char* const*> images{
        {"Table", TableImage},
        {"SP", ProcedureImage},
        {"Input", InputImage},
        {"Output", OutputImage},
        {"InputOutput", InputOutputImage},
        {"ReturnValue", ReturnValueImage},
        {"MethodPlus", MethodPlusImage},
        {"EventPlus", EventPlusImage},
        {"PropertyPlus", PropertyPlusImage},
    };
    return images;
}

// Images the desktop's style already draws: the project tree's nodes and
// the status bar's save picture.
const std::map<std::string, QStyle::StandardPixmap>& StyleImages() {
    static const std::map<std::string, QStyle::StandardPixmap> images{
        {"Root", QStyle::SP_DriveHDIcon},
        {"ParentChild", QStyle::SP_FileDialogDetailedView},
        {"Lookup", QStyle::SP_FileDialogContentsView},
        {"Class", QStyle::SP_FileIcon},
        {"Project", QStyle::SP_DirHomeIcon},
        {"ClosedFolder", QStyle::SP_DirClosedIcon},
        {"OpenFolder", QStyle::SP_DirOpenIcon},
        {"Module", QStyle::SP_FileLinkIcon},
        {"Save", QStyle::SP_DialogSaveButton},
    };
    return images;
}

} // namespace

QIcon DesignIcon(const std::string& key) {
    if (const auto found = Images().find(key); found != Images().end()) {
        return QIcon(QPixmap(found->second));
    }
    if (const auto found = StyleImages().find(key); found != StyleImages().end()) {
        return QApplication::style()->standardIcon(found->second);
    }
    return {};
}
