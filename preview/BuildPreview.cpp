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
}

} // namespace

PreviewBuilder PreviewBuilderOf(long DisplayItem) {
    switch (DisplayItem) {
    case 1:
    case 2:
    case 3:
        return [Category = static_cast<int>(DisplayItem - 1)](const PreviewSource& Source,
                                                              PreviewListing& Listing) {
            DisplayCategorySummary(Source, Listing, Category);
        };
    case 4:
        return DisplayClassCode;
    case 5:
        return DisplayCollectionCode;
    default:
        return {};
    }
}

PreviewListing BuildPreview(const PreviewBuilder& Builder, const PreviewSource& Source) {
    PreviewListing listing;
    try {
        Builder(Source, listing);
    } catch (const std::exception& error) {
        AddErrorLine(Source, listing, error.what());
    } catch (...) {
        AddErrorLine(Source, listing, UnknownError);
    }
    return listing;
}
