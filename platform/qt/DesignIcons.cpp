/*
 * Supplies the icons a design refers to by string key. DesignIcon tries four sources in a fixed
 * order: the computed no-drop drag picture, badges painted at run time from a colour and a short
 * text, XPM pictures held as string arrays, and standard pixmaps of the application's current
 * style. Each table is a function-local static map, built on first use and shared by every later
 * call. An unknown key yields a null icon.
 */
#include "DesignIcons.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <map>
#include <string_view>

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

// An argument of a method or event: an orange tag with a dark x.
const char* const ArgumentImage[] = {
    "16 16 3 1",        "  c None",         "# c #B35C00",      "+ c #FFD8A8",      "                ",
    "                ", "   ##########   ", "  #++++++++++#  ", " #++#++++#+++#  ", " #+++#++#++++#  ",
    " #++++##+++++#  ", " #++++##+++++#  ", " #+++#++#++++#  ", " #++#++++#+++#  ", "  #++++++++++#  ",
    "   ##########   ", "                ", "                ", "                ", "                ",
};

// The key help of the argument list: a keyboard key with a question mark.
const char* const KeyHelpImage[] = {
    "16 16 4 1",        "  c None",         "# c #455A64",      "+ c #ECEFF1",      "? c #1F4E9A",
    "                ", " ############## ", " #++++++++++++# ", " #+++++??+++++# ", " #++++?++?++++# ",
    " #+++++++?++++# ", " #++++++?+++++# ", " #+++++?++++++# ", " #+++++?++++++# ", " #++++++++++++# ",
    " #+++++?++++++# ", " #++++++++++++# ", " ############## ", "  ############  ", "                ",
    "                ",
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

// The pictures of the preview pane's lines and its navigation combo.

// A class: a purple badge with a C.
const char* const ClassImage[] = {
    "16 16 3 1",        "  c None",         "# c #5B3A9B",      "+ c #FFFFFF",      "                ",
    "  ############  ", " ############## ", " ############## ", " #####+++###### ", " ####+###+##### ",
    " ####+######### ", " ####+######### ", " ####+######### ", " ####+###+##### ", " #####+++###### ",
    " ############## ", " ############## ", " ############## ", "  ############  ", "                ",
};

// A table class: a blue badge with a T.
const char* const TableClassImage[] = {
    "16 16 3 1",        "  c None",         "# c #1F4E9A",      "+ c #FFFFFF",      "                ",
    "  ############  ", " ############## ", " ############## ", " ####+++++##### ", " ######+####### ",
    " ######+####### ", " ######+####### ", " ######+####### ", " ######+####### ", " ######+####### ",
    " ############## ", " ############## ", " ############## ", "  ############  ", "                ",
};

// A collection: a stack of cards.
const char* const CollectionImage[] = {
    "16 16 3 1",        "  c None",         "# c #B35900",      "+ c #FFF3E0",      "                ",
    "      ######### ", "      #+++++++# ", "    ######### # ", "    #+++++++# # ", "  ######### # # ",
    "  #+++++++# # # ", "  #+#####+# ### ", "  #+++++++# #   ", "  #+#####+###   ", "  #+++++++#     ",
    "  #+#####+#     ", "  #+++++++#     ", "  #########     ", "                ", "                ",
};

// A module file: a written page with a folded corner.
const char* const FileImage[] = {
    "16 16 3 1",        "  c None",         "# c #455A64",      "+ c #FFFFFF",      "                ",
    "  ########      ", "  #++++++##     ", "  #++++++#+#    ", "  #++++++#++#   ", "  #++++++#####  ",
    "  #++++++++++#  ", "  #+######+++#  ", "  #++++++++++#  ", "  #+########+#  ", "  #++++++++++#  ",
    "  #+########+#  ", "  #++++++++++#  ", "  ############  ", "                ", "                ",
};

// A key column: a gold key.
const char* const FieldKeyImage[] = {
    "16 16 3 1",        "  c None",         "# c #B08A00",      "+ c #FFF8D0",      "                ",
    "                ", "   ####         ", "  ######        ", " ###++###       ", " ##++++#########",
    " ##++++#########", " ###++###   ## #", "  ######    ## #", "   ####         ", "                ",
    "                ", "                ", "                ", "                ", "                ",
};

// An identity column: a teal key.
const char* const FieldAutoImage[] = {
    "16 16 3 1",        "  c None",         "# c #00796B",      "+ c #E0F2F1",      "                ",
    "                ", "   ####         ", "  ######        ", " ###++###       ", " ##++++#########",
    " ##++++#########", " ###++###   ## #", "  ######    ## #", "   ####         ", "                ",
    "                ", "                ", "                ", "                ", "                ",
};

// A property: a green badge with a P.
const char* const PropertyImage[] = {
    "16 16 3 1",        "  c None",         "# c #2E7D32",      "+ c #FFFFFF",      "                ",
    "  ############  ", " ############## ", " ############## ", " ####++++###### ", " ####+###+##### ",
    " ####+###+##### ", " ####++++###### ", " ####+######### ", " ####+######### ", " ####+######### ",
    " ############## ", " ############## ", " ############## ", "  ############  ", "                ",
};

// A Sub: a blue badge with an S.
const char* const SubImage[] = {
    "16 16 3 1",        "  c None",         "# c #1565C0",      "+ c #FFFFFF",      "                ",
    "  ############  ", " ############## ", " ############## ", " #####++++##### ", " ####+######### ",
    " ####+######### ", " #####+++###### ", " ########+##### ", " ########+##### ", " ####++++###### ",
    " ############## ", " ############## ", " ############## ", "  ############  ", "                ",
};

// A Function: a blue badge with an F.
const char* const FunctionImage[] = {
    "16 16 3 1",        "  c None",         "# c #1565C0",      "+ c #FFFFFF",      "                ",
    "  ############  ", " ############## ", " ############## ", " ####+++++##### ", " ####+######### ",
    " ####+######### ", " ####++++###### ", " ####+######### ", " ####+######### ", " ####+######### ",
    " ############## ", " ############## ", " ############## ", "  ############  ", "                ",
};

// A method: a blue badge with an M.
const char* const MethodImage[] = {
    "16 16 3 1",        "  c None",         "# c #1565C0",      "+ c #FFFFFF",      "                ",
    "  ############  ", " ############## ", " ############## ", " ####+###+##### ", " ####++#++##### ",
    " ####+#+#+##### ", " ####+#+#+##### ", " ####+###+##### ", " ####+###+##### ", " ####+###+##### ",
    " ############## ", " ############## ", " ############## ", "  ############  ", "                ",
};

// A built-in method: a violet badge with an M.
const char* const PlusMethodImage[] = {
    "16 16 3 1",        "  c None",         "# c #6A1B9A",      "+ c #FFFFFF",      "                ",
    "  ############  ", " ############## ", " ############## ", " ####+###+##### ", " ####++#++##### ",
    " ####+#+#+##### ", " ####+#+#+##### ", " ####+###+##### ", " ####+###+##### ", " ####+###+##### ",
    " ############## ", " ############## ", " ############## ", "  ############  ", "                ",
};

// An event: a red badge with an E.
const char* const EventImage[] = {
    "16 16 3 1",        "  c None",         "# c #C62828",      "+ c #FFFFFF",      "                ",
    "  ############  ", " ############## ", " ############## ", " ####+++++##### ", " ####+######### ",
    " ####+######### ", " ####++++###### ", " ####+######### ", " ####+######### ", " ####+++++##### ",
    " ############## ", " ############## ", " ############## ", "  ############  ", "                ",
};

// A built-in event: an orange badge with an E.
const char* const PlusEventImage[] = {
    "16 16 3 1",        "  c None",         "# c #EF6C00",      "+ c #FFFFFF",      "                ",
    "  ############  ", " ############## ", " ############## ", " ####+++++##### ", " ####+######### ",
    " ####+######### ", " ####++++###### ", " ####+######### ", " ####+######### ", " ####+++++##### ",
    " ############## ", " ############## ", " ############## ", "  ############  ", "                ",
};

// A global: a cyan badge with a G.
const char* const GlobeImage[] = {
    "16 16 3 1",        "  c None",         "# c #00838F",      "+ c #FFFFFF",      "                ",
    "  ############  ", " ############## ", " ############## ", " #####+++###### ", " ####+###+##### ",
    " ####+######### ", " ####+#+++##### ", " ####+###+##### ", " ####+###+##### ", " #####+++###### ",
    " ############## ", " ############## ", " ############## ", "  ############  ", "                ",
};

// Component Services: a brown badge with an X.
const char* const MTSImage[] = {
    "16 16 3 1",        "  c None",         "# c #4E342E",      "+ c #FFFFFF",      "                ",
    "  ############  ", " ############## ", " ############## ", " ####+###+##### ", " ####+###+##### ",
    " #####+#+###### ", " ######+####### ", " #####+#+###### ", " ####+###+##### ", " ####+###+##### ",
    " ############## ", " ############## ", " ############## ", "  ############  ", "                ",
};

// Variable prefixes: a teal badge with a V.
const char* const VariablesImage[] = {
    "16 16 3 1",        "  c None",         "# c #00838F",      "+ c #FFFFFF",      "                ",
    "  ############  ", " ############## ", " ############## ", " ####+###+##### ", " ####+###+##### ",
    " ####+###+##### ", " ####+###+##### ", " #####+#+###### ", " #####+#+###### ", " ######+####### ",
    " ############## ", " ############## ", " ############## ", "  ############  ", "                ",
};

// A form: a window with a title bar and two fields.
const char* const FormImage[] = {
    "16 16 4 1",        "  c None",         "# c #37474F",      "= c #1F4E9A",      "+ c #FFFFFF",
    "                ", " ############## ", " #============# ", " #============# ", " ############## ",
    " #++++++++++++# ", " #+####+++++++# ", " #++++++++++++# ", " #+######+++++# ", " #++++++++++++# ",
    " #++++++++++++# ", " ############## ", "                ", "                ", "                ",
    "                ",
};

// The class editor's rows: a field as a column of cells; a field with lookup
// fields wears a blue lens; a relationship as two joined columns.
// A field.
const char* const FieldImage[] = {
    "16 16 3 1",        "  c None",         "# c #455A64",      "+ c #FFFFFF",      "                ",
    "                ", "  ############  ", "  #++++++++++#  ", "  #++++++++++#  ", "  ############  ",
    "  #++++++++++#  ", "  #++++++++++#  ", "  ############  ", "  #++++++++++#  ", "  #++++++++++#  ",
    "  ############  ", "                ", "                ", "                ", "                ",
};

// A field with lookup fields.
const char* const FieldLookupImage[] = {
    "16 16 4 1",        "  c None",         "# c #455A64",      "+ c #FFFFFF",      "o c #1F4E9A",
    "                ", "                ", "  ############  ", "  #++++++++++#  ", "  #++++++++++#  ",
    "  ############  ", "  #++++++++++#  ", "  #++++++++++#  ", "  ############  ", "  #+++++++ooo#  ",
    "  #++++++o+++o  ", "  #######o+++o  ", "         o+++o  ", "          ooo   ", "            oo  ",
    "             oo ",
};

// A key column with lookup fields.
const char* const FieldKeyLookupImage[] = {
    "16 16 4 1",        "  c None",         "# c #B08A00",      "+ c #FFF8D0",      "o c #1F4E9A",
    "                ", "                ", "   ####         ", "  ######        ", " ###++###       ",
    " ##++++#########", " ##++++#########", " ###++###   ## #", "  ######    ## #", "   ####   ooo   ",
    "         o+++o  ", "         o+++o  ", "         o+++o  ", "          ooo   ", "            oo  ",
    "             oo ",
};

// An identity column with lookup fields.
const char* const FieldAutoLookupImage[] = {
    "16 16 4 1",        "  c None",         "# c #00796B",      "+ c #E0F2F1",      "o c #1F4E9A",
    "                ", "                ", "   ####         ", "  ######        ", " ###++###       ",
    " ##++++#########", " ##++++#########", " ###++###   ## #", "  ######    ## #", "   ####   ooo   ",
    "         o+++o  ", "         o+++o  ", "         o+++o  ", "          ooo   ", "            oo  ",
    "             oo ",
};

// A relationship.
const char* const JoinsImage[] = {
    "16 16 4 1",        "  c None",         "# c #455A64",      "+ c #FFFFFF",      "= c #B71C1C",
    "                ", " ######         ", " #++++#         ", " #++++#         ", " ######         ",
    "    =           ", "    =           ", "    ======      ", "         =      ", "         =      ",
    "      ######    ", "      #++++#    ", "      #++++#    ", "      ######    ", "                ",
    "                ",
};

// The drag picture: the pointer carrying a table.
const char* const DragTableImage[] = {
    "32 32 6 1",
    "  c None",
    "# c #000000",
    ". c #FFFFFF",
    "t c #1F4E9A",
    "+ c #FFFFFF",
    "- c #9AA8C0",
    "#                               ",
    "##                              ",
    "#.#                             ",
    "#..#                            ",
    "#...#                           ",
    "#....#                          ",
    "#.....#                         ",
    "#......#                        ",
    "#.......#                       ",
    "#........#                      ",
    "#.....#####                     ",
    "#..#..#                         ",
    "#.# #..#                        ",
    "##  #..#                        ",
    "#    #..#                       ",
    "     #..#                       ",
    "      ##                        ",
    "                                ",
    "              tttttttttttttttt  ",
    "              tttttttttttttttt  ",
    "              tttttttttttttttt  ",
    "              t++++-++++-++++t  ",
    "              t++++-++++-++++t  ",
    "              t++++-++++-++++t  ",
    "              t--------------t  ",
    "              t++++-++++-++++t  ",
    "              t++++-++++-++++t  ",
    "              t--------------t  ",
    "              t++++-++++-++++t  ",
    "              tttttttttttttttt  ",
    "                                ",
    "                                ",
};

// Maps keys to XPM arrays in the text form QPixmap reads directly. Each array holds a header line
// with width, height, colour count and characters per pixel, then one line per colour ("None" is
// transparent), then one string per pixel row. PrimaryKey and IdentityCol are second keys for the
// FieldKey and FieldAuto pictures.
const std::map<std::string, const char* const*>& Images() {
    // Built once, on the first call; C++ makes this first initialization of a local static
    // thread-safe.
    static const std::map<std::string, const char* const*> images{
        {"Table", TableImage},
        {"SP", ProcedureImage},
        {"Input", InputImage},
        {"Output", OutputImage},
        {"InputOutput", InputOutputImage},
        {"ReturnValue", ReturnValueImage},
        {"Argument", ArgumentImage},
        {"KeyHelp", KeyHelpImage},
        {"MethodPlus", MethodPlusImage},
        {"EventPlus", EventPlusImage},
        {"PropertyPlus", PropertyPlusImage},
        {"Class", ClassImage},
        {"TableClass", TableClassImage},
        {"Collection", CollectionImage},
        {"File", FileImage},
        {"FieldKey", FieldKeyImage},
        {"FieldAuto", FieldAutoImage},
        {"PrimaryKey", FieldKeyImage},
        {"IdentityCol", FieldAutoImage},
        {"Property", PropertyImage},
        {"Sub", SubImage},
        {"Function", FunctionImage},
        {"Method", MethodImage},
        {"PlusMethod", PlusMethodImage},
        {"Event", EventImage},
        {"PlusEvent", PlusEventImage},
        {"Globe", GlobeImage},
        {"MTS", MTSImage},
        {"Variables", VariablesImage},
        {"Form", FormImage},
        {"Field", FieldImage},
        {"FieldLookup", FieldLookupImage},
        {"FieldKeyLookup", FieldKeyLookupImage},
        {"FieldAutoLookup", FieldAutoLookupImage},
        {"Joins", JoinsImage},
        {"DragTable", DragTableImage},
    };
    return images;
}

// Images the desktop's style already draws: the project tree's nodes, the
// status bar's save picture, the toolbar's commands, the data source of the
// project summary, the connection dialog's and the start dialog's entries.
const std::map<std::string, QStyle::StandardPixmap>& StyleImages() {
    // These pictures come from the running style, so they follow the desktop theme. When a key
    // appears twice in the list, as DSN does, std::map keeps the first entry, so DSN gives
    // SP_DriveNetIcon.
    static const std::map<std::string, QStyle::StandardPixmap> images{
        {"Root", QStyle::SP_DriveHDIcon},
        {"ParentChild", QStyle::SP_FileDialogDetailedView},
        {"Lookup", QStyle::SP_FileDialogContentsView},
        {"Project", QStyle::SP_DirHomeIcon},
        {"ClosedFolder", QStyle::SP_DirClosedIcon},
        {"OpenFolder", QStyle::SP_DirOpenIcon},
        {"Module", QStyle::SP_FileLinkIcon},
        {"Save", QStyle::SP_DialogSaveButton},
        {"DSN", QStyle::SP_DriveNetIcon},
        {"New", QStyle::SP_FileIcon},
        {"Open", QStyle::SP_DialogOpenButton},
        {"ViewDataSourceTables", QStyle::SP_FileDialogListView},
        {"ViewPreviewPane", QStyle::SP_FileDialogContentsView},
        {"ViewNavigator", QStyle::SP_ArrowRight},
        {"ExpandTree", QStyle::SP_ArrowDown},
        {"Colapse", QStyle::SP_ArrowUp},
        {"ProjectProperties", QStyle::SP_FileDialogInfoView},
        {"EditClass", QStyle::SP_FileDialogDetailedView},
        {"NewClass", QStyle::SP_FileDialogNewFolder},
        {"Generate", QStyle::SP_MediaPlay},
        {"Provider", QStyle::SP_DriveNetIcon},
        {"DSN", QStyle::SP_DriveHDIcon},
        {"Access", QStyle::SP_FileDialogDetailedView},
        {"Server", QStyle::SP_ComputerIcon},
        {"Driver", QStyle::SP_DriveCDIcon},
        {"Mail", QStyle::SP_MessageBoxInformation},
        {"Upgrade", QStyle::SP_BrowserReload},
    };
    return images;
}

// Pictures drawn as a coloured badge with a short text: the data types of
// the variable prefixes and the two output code formats.
struct Badge {
    // Fill colour as a #RRGGBB string, which QColor parses each time a badge is painted.
    const char* Colour;
    // One or two characters; the length picks the font size in BadgePixmap.
    const char* Text;
};

const std::map<std::string, Badge>& BadgeImages() {
    // The variable types and the two code formats. VB5 and VB6 share a colour and differ only in
    // their text.
    static const std::map<std::string, Badge> images{
        {"Boolean", {"#2E7D32", "B"}}, {"Byte", {"#6D4C41", "By"}},   {"Currency", {"#B08A00", "$"}},
        {"Date", {"#AD1457", "D"}},    {"Double", {"#1565C0", "Db"}}, {"Integer", {"#00838F", "I"}},
        {"Long", {"#283593", "L"}},    {"Single", {"#0277BD", "Sg"}}, {"String", {"#C62828", "S"}},
        {"Variant", {"#616161", "V"}}, {"Object", {"#5B3A9B", "O"}},  {"VB5", {"#1F4E9A", "5"}},
        {"VB6", {"#1F4E9A", "6"}},
    };
    return images;
}

QPixmap BadgePixmap(const Badge& badge) {
    // A 16 by 16 pixmap cleared to transparent, so only the painted square shows and the corners
    // stay see-through.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Antialiasing smooths the rounded corners and the letter edges at this small size.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(badge.Colour));
    // Fill only, with no outline, because the pen was set to NoPen. The square is inset 1 pixel on
    // each side, giving 14 by 14, with 3-pixel corner radii.
    painter.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
    QFont font = painter.font();
    // Two-character texts such as "Db" or "Sg" use 8-pixel type so they fit across the 14-pixel
    // square. Single characters use 11 pixels.
    font.setPixelSize(std::string_view(badge.Text).size() > 1 ? 8 : 11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // Centred in the whole 16 by 16 area, which shares its centre with the inset square.
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, badge.Text);
    return pixmap;
}

// The refused drag: the table drag under a red no-entry sign.
QPixmap DragTableNoDropPixmap() {
    // Starts from the plain drag picture's XPM and paints the sign over it in the same pixel
    // coordinates.
    QPixmap pixmap(DragTableImage);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor("#C62828"), 2.5));
    // A red ring 2.5 pixels wide, radius 7, around (22, 11). The diagonal from (17, 6) to (27, 16)
    // has that point as its midpoint, and each end lies about 7.07 from it, on the ring's stroke.
    painter.drawEllipse(QPointF(22, 11), 7, 7);
    painter.drawLine(QPointF(17, 6), QPointF(27, 16));
    return pixmap;
}

} // namespace

QIcon DesignIcon(const std::string& key) {
    // The no-drop picture has no table entry; it is painted anew on every call.
    if (key == "DragTableNoDrop") {
        return QIcon(DragTableNoDropPixmap());
    }
    // Badge, XPM and style tables are tried in that order, so a key present in more than one table
    // would take the first table's picture.
    if (const auto found = BadgeImages().find(key); found != BadgeImages().end()) {
        return QIcon(BadgePixmap(found->second));
    }
    if (const auto found = Images().find(key); found != Images().end()) {
        // QPixmap parses the XPM array on every call; constructing a QPixmap requires a
        // QGuiApplication to exist.
        return QIcon(QPixmap(found->second));
    }
    if (const auto found = StyleImages().find(key); found != StyleImages().end()) {
        // Drawn by the application's current style, so these icons change with the style in use.
        return QApplication::style()->standardIcon(found->second);
    }
    // An unknown key gives a default-constructed QIcon, whose isNull() is true.
    return {};
}
