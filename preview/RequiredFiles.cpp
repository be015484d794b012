/*
 * Builds the preview pane's listings for the project's required files. The category views
 * (summary, modules, classes, projects) each fill one MOXOutputs from shared block helpers, so the
 * summary and the single-category views always give the same file lines. The file views push two
 * lists: a heading list made here, then the generator's lines. In the wrapper class view,
 * connection-string lines have their passwords masked before the list is stored. Each list is made
 * with the colours of Source.Context, which the helpers read back through Colours().
 */
#include "CodeGeneration.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "PreviewBuilders.h"
#include "PreviewLines.h"
#include "db/ConnectionString.h"
#include "run/SupportFileText.h"

#include <functional>
#include <string>
#include <utility>

namespace {

// The leading blanks of a description line.
const std::string DescriptionIndent(12, ' ');

// A line that says what a file is for: bold, in the comment colour.
void AddDescription(MOXOutputs& Lines, const std::string& Text) {
    // Description lines start with 12 blanks, are bold, and take the comment colour of the colours
    // the list was built with.
    Lines.Add(DescriptionIndent + Text, true, Lines.Colours().PreviewPaneCommentTextColor);
}

// File-name lines start with IndentBlanks instead of the description indent, so the two kinds of
// line sit at different depths; they are not bold and use CodeText.
void AddFile(MOXOutputs& Lines, const std::string& Text) {
    Lines.Add(IndentBlanks + Text, false, CodeText);
}

// An empty, non-bold line in CodeText that separates blocks.
void AddBlank(MOXOutputs& Lines) {
    Lines.Add("", false, CodeText);
}

// A category's heading: bold, in the code colour.
void AddCategory(MOXOutputs& Lines, const std::string& Text, const std::string& Icon) {
    // The icon key travels with the line; RenderOutputs turns a line whose key has a known icon
    // into a combo entry, so headings with icons become navigation points.
    Lines.Add(Text, true, CodeText, Icon);
}

void AddProjectsBlock(MOXOutputs& Lines, const MOXProject& Project) {
    // The project name serves as both the shown name and the file name. For example, "Orders"
    // gives "Orders (Orders.vbp)".
    AddFile(Lines, Project.VBProjectName + " (" + Project.VBProjectName + ".vbp)");
    AddDescription(Lines, Project.VBProjectName + ".vbp is the main COM object project file.");
    // Test files take the project name with "Test" in front. For example, "Orders" gives
    // "TestOrders (TestOrders.vbp)  Test Project".
    AddFile(Lines, "Test" + Project.VBProjectName + " (Test" + Project.VBProjectName + ".vbp)  Test Project");
    AddDescription(Lines,
                   "Test" + Project.VBProjectName +
                       ".vbp is a test project that you can use to try out your new COM Object once it "
                       "has been generated.");
    AddFile(Lines,
            "Test" + Project.VBProjectName + " (Test" + Project.VBProjectName + ".vbg)  Project Group");
    AddDescription(Lines,
                   "Test" + Project.VBProjectName +
                       ".vbg is the project group that contains your COM object project file and your test "
                       "project file.");
}

void AddModulesBlock(MOXOutputs& Lines, const MOXProject& Project) {
    // The prefix goes on the file name only; the shown name stays "Globals". For example, prefix
    // "p" gives "Globals (pGlobals.bas)".
    AddFile(Lines, "Globals (" + Project.ModulePrefix + "Globals.bas)");
    AddDescription(Lines, Project.ModulePrefix +
                              "Globals.bas is a required module that contains centralized error handling and "
                              "global variable declarations.");
}

void AddWrapperBlock(MOXOutputs& Lines, const MOXProject& Project) {
    // As with the module, ClassPrefix goes on the file name and not on the shown class name.
    AddFile(Lines,
            Project.WrapperClassName + " (" + Project.ClassPrefix + Project.WrapperClassName + ".cls)");
    AddDescription(Lines,
                   Project.ClassPrefix + Project.WrapperClassName +
                       ".cls is a required class that functions as the central entry point into your COM "
                       "Object.");
}

void AddComponentServicesBlock(MOXOutputs& Lines, const MOXProject& Project) {
    // Without MTSEnabled the block adds nothing, but the blank lines callers add around it are
    // still added.
    if (!Project.MTSEnabled) {
        return;
    }
    AddFile(Lines, "xmlAssist.cls (" + Project.ClassPrefix + "xmlAssist.cls)");
    AddDescription(Lines,
                   Project.ClassPrefix +
                       "xmlAssist.cls is a required class that is used to assist in the creation of an XML "
                       "document for use with Component Services.");
}

// A category view: its lines in one list.
void ShowCategory(const PreviewSource& Source, PreviewListing& Listing,
                  const std::function<void(MOXOutputs&, const MOXProject&)>& Fill) {
    // Each category view gets its own list, built with the context's colours so that Colours()
    // inside the helpers returns them.
    MOXOutputs lines(Source.Context.Colours);
    Fill(lines, Source.Project);
    // A category view adds exactly one list to the listing.
    Listing.Lists.push_back(std::move(lines));
}

// A file view: its heading, its file-name line and, for the project files, a
// blank, rendered first; then the writer's lines.
struct FileHeading {
    std::string Heading;
    std::string HeadingIcon;
    std::string FileName;
    std::string FileNameIcon;
    // True only for the three project-file views; it adds an empty line after the file-name line.
    bool Blank;
};

void ShowFile(const PreviewSource& Source, PreviewListing& Listing, const FileHeading& Heading,
              const std::function<MOXOutputs()>& Writer) {
    // The heading is kept in a list separate from the writer's output, so each file view adds two
    // lists: heading first, then content.
    MOXOutputs lines(Source.Context.Colours);
    lines.Add(Heading.Heading, true, lines.Colours().PreviewPaneHeaderTextColor, Heading.HeadingIcon);
    // An empty FileNameIcon leaves this line without an icon and without a combo entry, as IconOf
    // in RenderOutputs returns a null icon for an empty key.
    lines.Add(Heading.FileName, true, CodeText, Heading.FileNameIcon);
    if (Heading.Blank) {
        AddBlank(lines);
    }
    Listing.Lists.push_back(std::move(lines));
    // The writer runs only after the heading list has been stored; its result becomes the second
    // list.
    Listing.Lists.push_back(Writer());
}

// The wrapper's lines that hold a connection string, with its passwords
// masked: the pane's text reaches the zoom window and the clipboard. The
// file itself keeps the string.
void MaskConnectionLines(MOXOutputs& Lines, const MOXProject& Project) {
    // Two lines are checked: the default connection string and the log database connection, each
    // with the prefix it is written under.
    for (const auto& [name, value] :
         {std::pair<std::string, std::string>{"DefaultConnectionString = `", Project.ConnectionString()},
          {"gLogToDatabase = `", Project.LogDatabaseConnection}}) {
        // The line exactly as LineWithValue builds it from the raw value; `shown` is the same line
        // built from the masked value.
        const std::string written = LineWithValue(name, value, "`");
        const std::string shown = LineWithValue(name, db::MaskPasswords(value), "`");
        for (const auto& line : Lines) {
            // Leading blanks are skipped so the match ignores indentation; an empty or all-blank
            // line gives npos and is left alone.
            const std::size_t text = line->LineText.find_first_not_of(' ');
            // The comparison runs from the first non-blank character to the end of the line, so
            // only a line that is exactly the written text matches; a line with anything after it
            // stays unmasked.
            if (text != std::string::npos && line->LineText.compare(text, std::string::npos, written) == 0) {
                // The original indentation is kept and only the text after it is replaced.
                line->LineText = line->LineText.substr(0, text) + shown;
            }
        }
    }
}

} // namespace

// The summary lists projects, modules and classes under folder headings, and adds the Component
// Services class only when the project enables MTS.
void DisplayRequiredFiles(const PreviewSource& Source, PreviewListing& Listing) {
    ShowCategory(Source, Listing, [](MOXOutputs& lines, const MOXProject& project) {
        lines.Add("Required Files Summary", true, lines.Colours().PreviewPaneHeaderTextColor, "Project");
        AddBlank(lines);
        lines.Add("The files listed below represent the required files that support", true,
                  lines.Colours().PreviewPaneCommentTextColor);
        lines.Add("the creation, operation, and testing of your COM Object.", true,
                  lines.Colours().PreviewPaneCommentTextColor);
        AddBlank(lines);
        AddCategory(lines, "Required Projects:", "ClosedFolder");
        AddProjectsBlock(lines, project);
        AddBlank(lines);
        AddCategory(lines, "Required Modules:", "ClosedFolder");
        AddModulesBlock(lines, project);
        AddBlank(lines);
        AddCategory(lines, "Required Classes:", "ClosedFolder");
        AddWrapperBlock(lines, project);
        AddBlank(lines);
        // This block comes last and has no trailing blank, so with MTS disabled the list ends on
        // the blank after the wrapper block.
        AddComponentServicesBlock(lines, project);
    });
}

void DisplayRequiredModules(const PreviewSource& Source, PreviewListing& Listing) {
    ShowCategory(Source, Listing, [](MOXOutputs& lines, const MOXProject& project) {
        AddCategory(lines, "Required Modules:", "Module");
        AddModulesBlock(lines, project);
        AddBlank(lines);
    });
}

void DisplayRequiredClassModules(const PreviewSource& Source, PreviewListing& Listing) {
    ShowCategory(Source, Listing, [](MOXOutputs& lines, const MOXProject& project) {
        AddCategory(lines, "Required Classes:", "Class");
        AddWrapperBlock(lines, project);
        AddBlank(lines);
        AddComponentServicesBlock(lines, project);
        AddBlank(lines);
    });
}

void DisplayRequiredProjects(const PreviewSource& Source, PreviewListing& Listing) {
    ShowCategory(Source, Listing, [](MOXOutputs& lines, const MOXProject& project) {
        // This heading carries the "Root" icon and no colon, and the list ends without a trailing
        // blank.
        AddCategory(lines, "Required Projects", "Root");
        AddProjectsBlock(lines, project);
    });
}

void DisplayGlobalsModule(const PreviewSource& Source, PreviewListing& Listing) {
    const MOXProject& project = Source.Project;
    ShowFile(Source, Listing,
             {"Required: Global Module", "Module",
              "Globals File Name: " + project.ModulePrefix + "Globals.bas", "", false},
             [&] { return Source.MOX.GenerateGlobalsBasFile(); });
}

void DisplayWrapperClass(const PreviewSource& Source, PreviewListing& Listing) {
    const MOXProject& project = Source.Project;
    ShowFile(Source, Listing,
             {"Required Wrapper Class: " + project.WrapperClassName, "Class",
              "File Name: " + project.ClassPrefix + project.WrapperClassName + ".cls", "File", false},
             [&] {
                 MOXOutputs lines = Source.MOX.GenerateWrapperClass(Source.Classes);
                 // Masking runs on this pane copy after generation, so it sees the generator's
                 // final line texts.
                 MaskConnectionLines(lines, project);
                 return lines;
             });
}

void DisplayProjectFile(const PreviewSource& Source, PreviewListing& Listing) {
    const MOXProject& project = Source.Project;
    ShowFile(Source, Listing,
             {"Required Visual Basic Project: " + project.VBProjectName, "Root",
              "FileName: " + project.VBProjectName + ".vbp", "File", true},
             [&] { return Source.MOX.GenerateProjectFile(Source.Classes); });
}

void DisplayTestProjectFile(const PreviewSource& Source, PreviewListing& Listing) {
    const MOXProject& project = Source.Project;
    ShowFile(Source, Listing,
             {"Required Visual Basic Test Project", "Root", "FileName: Test" + project.VBProjectName + ".vbp",
              "File", true},
             [&] { return Source.MOX.GenerateTestProjectFile(); });
}

void DisplayTestProjectGroupFile(const PreviewSource& Source, PreviewListing& Listing) {
    const MOXProject& project = Source.Project;
    ShowFile(Source, Listing,
             {"Required Visual Basic Test Project Group", "Root",
              "FileName: Test" + project.VBProjectName + ".vbg", "File", true},
             [&] { return Source.MOX.GenerateTestProjectGroup(); });
}
