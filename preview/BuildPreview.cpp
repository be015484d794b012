/*
 * Maps a display kind to its builder and runs a builder so that any failure becomes one error line
 * appended to what was already collected.
 */
#include "PreviewBuilders.h"

#include <exception>
#include <string>

namespace {

// What the pane says for a failure that carries no description of its own.
constexpr char UnknownError[] = "Application-defined or object-defined error";

void AddErrorLine(const PreviewSource& Source, PreviewListing& Listing, const std::string& Description) {
    MOXOutputs line(Source.Context.Colours);
    line.Add(Description, true, Source.Context.Colours.PreviewPaneErrorTextColor);
    Listing.Lists.push_back(std::move(line));
    Listing.ErrorLine = true;
}

} // namespace

PreviewBuilder PreviewBuilderOf(long DisplayItem) {
    switch (DisplayItem) {
    case 0:
        return DisplayProjectSummary;
    case 1:
    case 2:
    case 3:
        // Kinds 1 to 3 share one builder with the category bound in: kind 2 becomes category 1,
        // the lookup summary.
        return [Category = static_cast<int>(DisplayItem - 1)](const PreviewSource& Source,
                                                              PreviewListing& Listing) {
            DisplayCategorySummary(Source, Listing, Category);
        };
    case 4:
        return DisplayClassCode;
    case 5:
        return DisplayCollectionCode;
    case 6:
        return DisplayRequiredFiles;
    case 7:
        return DisplayRequiredModules;
    case 8:
        return DisplayRequiredClassModules;
    case 9:
        return DisplayRequiredProjects;
    case 10:
        return DisplayGlobalsModule;
    case 11:
        return DisplayWrapperClass;
    case 12:
        return DisplayProjectFile;
    case 13:
        return DisplayTestProjectFile;
    case 14:
        return DisplayTestProjectGroupFile;
    // Kinds outside 0 to 14 give an empty function, which Preview::DisplayPreview takes as no
    // builder and returns.
    default:
        return {};
    }
}

PreviewListing BuildPreview(const PreviewBuilder& Builder, const PreviewSource& Source) {
    PreviewListing listing;
    try {
        // The builder writes straight into the listing, so any lists it pushed before throwing
        // stay, and the error line follows them.
        Builder(Source, listing);
    } catch (const std::exception& error) {
        AddErrorLine(Source, listing, error.what());
    } catch (...) {
        AddErrorLine(Source, listing, UnknownError);
    }
    return listing;
}
