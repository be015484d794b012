#include "CodeGeneration.h"
#include "JOVClass.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "PreviewBuilders.h"
#include "PreviewLines.h"

#include <memory>
#include <string>

namespace {

// Above this many properties the class code preview takes long enough to
// show the hourglass.
constexpr long QuickPropertyCount = 25;

// The class a node's text names; none for a text that names no class.
std::shared_ptr<JOVClass> ClassNamed(const PreviewSource& Source, const std::string& NodeText) {
    return NodeText.empty() ? nullptr : Source.Classes.Item(NodeText);
}

// The bold heading lines: one "Required ..." line for a class Component
// Services needs, else the title and the name line; then the file name.
MOXOutputs Headings(const PreviewSource& Source, const JOVClass& Class, const std::string& Kind,
                    const std::string& Name, const std::string& NameIcon) {
    MOXOutputs lines(Source.Context.Colours);
    const OleColor header = Source.Context.Colours.PreviewPaneHeaderTextColor;
    if (Class.IsMTSRequiredClass) {
        lines.Add("Required " + Kind + ": " + Name, true, header, Kind == "Class" ? "Class" : "Collection");
    } else {
        lines.Add("Preview " + Kind + " Module Code", true, header);
        lines.Add(Kind + " Name: " + Name, true, header, NameIcon);
    }
    lines.Add("FileName: " + Source.Project.ClassPrefix + Name + ".cls", true, CodeText, "File");
    return lines;
}

// A class whose module a run would refuse shows, in place of the module,
// the one line the preview makes of an error: the refusal naming the place
// and the value. The writers are never asked, so none of their boxes shows.
void CheckClassCanBeWritten(const PreviewSource& Source, const JOVClass& Class) {
    Source.MOX.CheckProjectCanBeWritten();
    Source.MOX.CheckClassCanBeWritten(Class, Source.Classes);
}

// The code previews end with the list fitted and the first entry selected.
void EndCodePreview(PreviewListing& Listing) {
    Listing.FitColumn = true;
    Listing.ReselectFirstEntry = true;
}

} // namespace

void DisplayClassCode(const PreviewSource& Source, PreviewListing& Listing) {
    Listing.RestorePointer = true;
    EndCodePreview(Listing);
    const auto Class = ClassNamed(Source, Source.SelectedNodeText);
    if (!Class) {
        return;
    }
    if (Class->MOXProperties()->Count() > QuickPropertyCount) {
        Source.Context.UI().SetMousePointer(MousePointer::Hourglass);
    }
    CheckClassCanBeWritten(Source, *Class);
    Listing.Lists.push_back(Headings(Source, *Class, "Class", Class->ClassName,
                                     Class->TableName.empty() ? "Class" : "TableClass"));
    CodeGeneration& MOX = Source.MOX;
    Listing.Lists.push_back(MOX.WriteClassHeader(*Class, Source.Classes));
    Listing.Lists.push_back(MOX.WriteClassDeclarations(*Class, Source.Classes));
    Listing.Lists.push_back(MOX.WriteClassProperties(*Class, Source.Classes));
    Listing.Lists.push_back(MOX.WriteClassMethods(*Class, Source.Classes));
}

void DisplayCollectionCode(const PreviewSource& Source, PreviewListing& Listing) {
    EndCodePreview(Listing);
    const auto Class = ClassNamed(Source, Source.FirstChildNodeText);
    if (!Class) {
        return;
    }
    CheckClassCanBeWritten(Source, *Class);
    Listing.Lists.push_back(Headings(Source, *Class, "Collection", Class->CollectionName, "Collection"));
    CodeGeneration& MOX = Source.MOX;
    Listing.Lists.push_back(MOX.WriteCollectionHeader(*Class, Source.Classes));
    Listing.Lists.push_back(MOX.WriteCollectionDeclarations(*Class, Source.Classes));
    Listing.Lists.push_back(MOX.WriteCollectionProperties(*Class, Source.Classes));
    Listing.Lists.push_back(MOX.WriteCollectionMethods(*Class, Source.Classes));
}
