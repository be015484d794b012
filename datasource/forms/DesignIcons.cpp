/*
 * Turns an image key into a QIcon for the design forms. It looks first among the pictures drawn
 * here, then among the current style's standard icons, and otherwise returns a null icon, so an
 * empty or unknown key shows no picture. Both tables are function-local statics, built on first
 * use and shared by every later call.
 */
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

// Each picture is in XPM form, which QPixmap reads straight from the array: a header string, then
// one string per colour mapping a character to that colour ("None" being transparent), then one
// string per row of pixels.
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

// Keys match exactly, letter case included, so a key the logic uses must be spelled the same here.
const std::map<std::string, const char* const*>& Images() {
    static const std::map<std::string, const char* const*> images{
        {"Table", TableImage},
        {"SP", ProcedureImage},
        {"Input", InputImage},
        {"Output", OutputImage},
        {"InputOutput", InputOutputImage},
        {"ReturnValue", ReturnValueImage},
    };
    return images;
}

// Images the desktop's style already draws: the project tree's nodes, the
// status bar's save picture and the connection dialog's list entries.
const std::map<std::string, QStyle::StandardPixmap>& StyleImages() {
    // These follow the running style, so they look different across platforms. Several keys share
    // one standard pixmap, as Root and DSN do.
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
        {"Provider", QStyle::SP_DriveNetIcon},
        {"DSN", QStyle::SP_DriveHDIcon},
        {"Access", QStyle::SP_FileDialogDetailedView},
        {"Server", QStyle::SP_ComputerIcon},
        {"Driver", QStyle::SP_DriveCDIcon},
    };
    return images;
}

} // namespace

// The drawn pictures are searched first, so a key added to both tables would show the drawing.
QIcon DesignIcon(const std::string& key) {
    if (const auto found = Images().find(key); found != Images().end()) {
        // A new pixmap is built from the array on every call; nothing is cached.
        return QIcon(QPixmap(found->second));
    }
    if (const auto found = StyleImages().find(key); found != StyleImages().end()) {
        // QApplication::style needs the application object, so this branch works only once that
        // object has been created.
        return QApplication::style()->standardIcon(found->second);
    }
    // Returning a null icon lets callers pass any key, an empty one included, without checking it
    // first.
    return {};
}
