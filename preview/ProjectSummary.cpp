/*
 * Builds the project summary as one list of titled sections. The sections cover the project
 * settings, code generation options, prefixes, Component Services, forms, the data source,
 * autosave and the files of the project's classes. They come from a fixed table in display order,
 * each with a heading, an icon and a fill function, and blank lines separate them and end the
 * list. Nearly every line is added through Trapped, so a setting that throws while being read or
 * added costs only its own line. Label lines come from tables that pair a label with a function
 * reading the setting as text.
 */
#include "JOVClass.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "PreviewBuilders.h"
#include "PreviewLines.h"
#include "db/ConnectionString.h"

#include <functional>
#include <initializer_list>
#include <string>

namespace {

// Runs one step of the summary: a step that fails is left out and the next
// one still runs.
void Trapped(const std::function<void()>& Step) {
    // Every exception is swallowed, including ones not derived from std::exception.
    try {
        Step();
    } catch (...) {
        // The line it would have added is missing; nothing is reported.
    }
}

using Value = std::function<std::string(const MOXProject&)>;

// Text and Flag turn a pointer to a MOXProject member into a reader, so the tables below can list
// settings without writing a lambda each; Flag writes True or False.
Value Text(std::string MOXProject::*Setting) {
    return [Setting](const MOXProject& Project) { return Project.*Setting; };
}

Value Flag(bool MOXProject::*Setting) {
    return [Setting](const MOXProject& Project) { return std::string(TrueFalse(Project.*Setting)); };
}

// A label immediately followed by its setting's value.
struct LabelLine {
    const char* Label;
    Value Of;
};

// Each entry is trapped on its own: if reading the fourth setting throws, the first three lines
// stay and the rest still run.
void AddLabelLines(MOXOutputs& Lines, const MOXProject& Project, std::initializer_list<LabelLine> Table) {
    for (const LabelLine& line : Table) {
        Trapped([&] { Lines.Add(line.Label + line.Of(Project), false, CodeText); });
    }
}

void AddComment(MOXOutputs& Lines, const std::string& Sentence) {
    // Comments are bold, in the comment colour, and indented four blanks.
    Trapped([&] { Lines.Add(IndentBlanks + Sentence, true, Lines.Colours().PreviewPaneCommentTextColor); });
}

void AddProjectLines(MOXOutputs& Lines, const PreviewSource& Source) {
    const MOXProject& project = Source.Project;
    // Project Name is read through a method rather than a member, so it needs its own lambda.
    AddLabelLines(Lines, project,
                  {{"Project Name:  ", [](const MOXProject& p) { return p.ProjectName(); }},
                   {"Project Description:  ", Text(&MOXProject::ProjectDescription)},
                   {"Project Author:  ", Text(&MOXProject::Author)},
                   {"Project File Name: ", Text(&MOXProject::FileName)},
                   {"Project Temp File Name (for AutoSave): ", Text(&MOXProject::TempFileName)},
                   {"Project Full Path: ", Text(&MOXProject::FullPath)},
                   {"Project Generated Code Output Path: ", Text(&MOXProject::OutputPath)}});
    Trapped([&] {
        // Visual Basic 5.0 output is stored as -1; anything but 0 reads as it.
        Lines.Add(project.VBVersion != 0 ? "Project Generated Code Format: Visual Basic 5.0 SP3 (or greater)"
                                         : "Project Generated Code Format: Visual Basic 6.0 (or greater)",
                  false, CodeText);
    });
    Trapped([&] {
        // The modified and recovered lines appear only when true; neither has a False line.
        if (project.Modified()) {
            Lines.Add("Project Has Been Modified: True", false, CodeText, "Save");
        }
    });
    Trapped([&] {
        if (project.Recovered) {
            Lines.Add("Project Has Been Recovered: True", true, Lines.Colours().PreviewPaneHeaderTextColor,
                      "File");
        }
    });
}

// The logging sentence of each LoggingLevel from 0 to 3.
const char* const LoggingSentences[] = {
    "Logging will not be performed at either the client(s) or the Component Services Server(s).",
    "Logging will only be performed at the Component Services Server(s).",
    "Logging will only be performed at the client(s).",
    "Logging will be performed at both the client(s) and the Component Services Server(s).",
};

// A sentence shows only when Component Services is on and errors go to the application log, and
// only for levels 0 to 3: level 2 gives the client-only sentence, and level 5 gives none.
void AddLoggingLine(MOXOutputs& Lines, const MOXProject& Project) {
    const bool logging = Project.MTSEnabled && Project.WriteErrorsToApplicationLog;
    if (logging && Project.LoggingLevel >= 0 && Project.LoggingLevel <= 3) {
        AddComment(Lines, LoggingSentences[Project.LoggingLevel]);
    }
}

void AddCodeGenerationLines(MOXOutputs& Lines, const PreviewSource& Source) {
    const MOXProject& project = Source.Project;
    AddLabelLines(
        Lines, project,
        {{"VB Project Name: ", Text(&MOXProject::VBProjectName)},
         {"VB Project Description: ", Text(&MOXProject::VBProjectDescription)},
         {"Wrapper Class Name: ", Text(&MOXProject::WrapperClassName)},
         {"Use Database Transactions: ", Flag(&MOXProject::UseTransactions)},
         {"Write Application Errors To Application Log: ", Flag(&MOXProject::WriteErrorsToApplicationLog)}});
    // The logging sentence sits between the log setting and the web setting, so the label table is
    // split in two around it.
    Trapped([&] { AddLoggingLine(Lines, project); });
    AddLabelLines(Lines, project, {{"Make Code WEB Compatible: ", Flag(&MOXProject::MakeWebCompatible)}});
}

void AddFilePrefixLines(MOXOutputs& Lines, const PreviewSource& Source) {
    AddLabelLines(Lines, Source.Project,
                  {{"Class Module File Prefix: ", Text(&MOXProject::ClassPrefix)},
                   {"Basic Module File Prefix: ", Text(&MOXProject::ModulePrefix)}});
}

void AddVariablePrefixLines(MOXOutputs& Lines, const PreviewSource& Source) {
    AddLabelLines(Lines, Source.Project,
                  {{"Boolean: ", Text(&MOXProject::PrefixBoolean)},
                   {"Byte: ", Text(&MOXProject::PrefixByte)},
                   {"Collection: ", Text(&MOXProject::PrefixCollection)},
                   {"Currency: ", Text(&MOXProject::PrefixCurrency)},
                   {"Date: ", Text(&MOXProject::PrefixDate)},
                   {"Double: ", Text(&MOXProject::PrefixDouble)},
                   {"Integer: ", Text(&MOXProject::PrefixInteger)},
                   {"Long: ", Text(&MOXProject::PrefixLong)},
                   {"Object: ", Text(&MOXProject::PrefixObject)},
                   {"Other: ", Text(&MOXProject::PrefixOther)},
                   {"Single: ", Text(&MOXProject::PrefixSingle)},
                   {"String: ", Text(&MOXProject::PrefixString)},
                   {"Variant: ", Text(&MOXProject::PrefixVariant)},
                   {"Form Filename Prefix: ", Text(&MOXProject::FormPrefix)}});
}

// The notes on where records are retrieved from, by MTSDontRetrieve.
using Notes = const char* const[3];
Notes DirectRetrieveNotes = {"Note: If you do not use Component Services to retrieve records",
                             "each instance of your COM Object will make a connection to your", "database."};
Notes ServicesRetrieveNotes = {"Note: You may experience slight performance degradation when",
                               "you retrieve records through Component Services as opposed to",
                               "a direct connection."};

void AddComponentServicesLines(MOXOutputs& Lines, const PreviewSource& Source) {
    const MOXProject& project = Source.Project;
    AddLabelLines(Lines, project,
                  {{"Make Component Services Compatible: ", Flag(&MOXProject::MTSEnabled)},
                   {"Don't retrieve records using Component Services:", Flag(&MOXProject::MTSDontRetrieve)}});
    Trapped([&] {
        // Three comment lines either way: with MTSDontRetrieve set, the notes warn about direct
        // connections; otherwise they warn about the cost of going through Component Services.
        for (const char* note : project.MTSDontRetrieve ? DirectRetrieveNotes : ServicesRetrieveNotes) {
            AddComment(Lines, note);
        }
    });
}

void AddFormLines(MOXOutputs& Lines, const PreviewSource& Source) {
    AddLabelLines(Lines, Source.Project,
                  {{"Generate Forms that interface to Object: ", Flag(&MOXProject::FormsEnabled)}});
}

void AddDataSourceLines(MOXOutputs& Lines, const PreviewSource& Source) {
    // The pane's text reaches the zoom window and the clipboard: passwords
    // show as "****".
    AddLabelLines(Lines, Source.Project,
                  {{"DataSource Connection String:  ",
                    [](const MOXProject& p) { return db::MaskPasswords(p.ConnectionString()); }},
                   {"DataSource Name:  ", Text(&MOXProject::DataSourceName)},
                   {"DataSource Server Name:  ", Text(&MOXProject::DataSourceServerName)},
                   {"DataSource Driver:  ", Text(&MOXProject::DataSourceDriver)},
                   {"DataSource Database Name:  ", Text(&MOXProject::DataSourceDatabaseName)},
                   {"DataSource Login:  ", Text(&MOXProject::DataSourceLogin)}});
}

void AddAutosaveLines(MOXOutputs& Lines, const PreviewSource& Source) {
    AddLabelLines(Lines, Source.Project,
                  {{"AutoSave Project: ", Flag(&MOXProject::AutosaveProject)},
                   {"AutoSave Interval: ", [](const MOXProject& p) {
                        // The interval is printed as a plain number, so 10 gives "AutoSave
                        // Interval: 10 minutes".
                        return std::to_string(p.AutosaveProjectInterval) + " minutes";
                    }}});
}

// Gives the name and the file it is written to: the label "Class Name (File Name): ", the name
// Customer and the prefix cls give "Class Name (File Name): Customer (clsCustomer.cls)".
std::string FileLine(const char* Label, const std::string& Name, const std::string& ClassPrefix) {
    return Label + Name + " (" + ClassPrefix + Name + ".cls)";
}

void AddClassLines(MOXOutputs& Lines, const JOVClass& Class, const std::string& ClassPrefix) {
    // The icon tells table-backed classes from the others, but a class that Component Services
    // needs takes the MTS icon instead.
    const std::string tableIcon = Class.TableName.empty() ? "Class" : "TableClass";
    if (Class.CreateCollection) {
        Lines.Add(FileLine("Collection Name (File Name): ", Class.CollectionName, ClassPrefix), false,
                  CodeText, "Collection");
    }
    // The class line is indented under its collection line; a required class is indented as well,
    // even without a collection.
    const bool indented = Class.CreateCollection || Class.IsMTSRequiredClass;
    Lines.Add((indented ? IndentBlanks : "") +
                  FileLine("Class Name (File Name): ", Class.ClassName, ClassPrefix),
              false, CodeText, Class.IsMTSRequiredClass ? "MTS" : tableIcon);
}

void AddClassMemberLines(MOXOutputs& Lines, const PreviewSource& Source) {
    const MOXProject& project = Source.Project;
    // Shown whatever WrapClasses holds: a run always writes the wrapper.
    Trapped([&] {
        Lines.Add(FileLine("Wrapper Class: ", project.WrapperClassName, project.ClassPrefix), false, CodeText,
                  "Project");
    });
    // Each class is trapped alone, so a failing class drops only its own lines.
    for (const auto& Class : Source.Classes) {
        Trapped([&] { AddClassLines(Lines, *Class, project.ClassPrefix); });
    }
}

struct Section {
    const char* Heading;
    const char* Icon;
    void (*Fill)(MOXOutputs&, const PreviewSource&);
};

// The order here is the order on screen, and each Fill adds its lines below its heading.
const Section Sections[] = {
    {"Project Summary", "Root", AddProjectLines},
    {"Code Generation Settings", "Project", AddCodeGenerationLines},
    {"File Prefixes", "File", AddFilePrefixLines},
    {"Variable Prefixes", "Variables", AddVariablePrefixLines},
    {"Microsoft Component Services Settings (MTS Settings)", "MTS", AddComponentServicesLines},
    {"Form Generation Settings", "Form", AddFormLines},
    {"DataSource Connection Information:", "DSN", AddDataSourceLines},
    {"AutoSave Information", "Save", AddAutosaveLines},
    {"Class Members", "Class", AddClassMemberLines},
};

void AddBlank(MOXOutputs& Lines) {
    Trapped([&] { Lines.Add("", false, CodeText); });
}

} // namespace

void DisplayProjectSummary(const PreviewSource& Source, PreviewListing& Listing) {
    // Set first, so the column is fitted even when the summary ends in an error line.
    Listing.FitColumn = true;
    MOXOutputs lines(Source.Context.Colours);
    bool first = true;
    for (const Section& section : Sections) {
        // The blank goes before every heading but the first, so sections are separated without a
        // leading blank.
        if (!first) {
            AddBlank(lines);
        }
        first = false;
        Trapped([&] {
            lines.Add(section.Heading, true, lines.Colours().PreviewPaneHeaderTextColor, section.Icon);
        });
        // Fill is not wrapped as a whole. A throw outside its trapped steps leaves this function
        // before the list is pushed, and BuildPreview turns it into an error line.
        section.Fill(lines, Source);
    }
    AddBlank(lines);
    Listing.Lists.push_back(std::move(lines));
}
