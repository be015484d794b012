#pragma once

#include "PreviewListing.h"

#include <functional>
#include <optional>

// The builders of the preview pane's display kinds. They only collect lines
// (and show the hourglass through the user-interface boundary), so they run
// headless; the Preview window class renders what they collect.

// Fills a listing; an error it raises ends it where it stands.
using PreviewBuilder = std::function<void(const PreviewSource&, PreviewListing&)>;

// The builder of a display kind: 1 to 3 the category summaries of categories
// 0 to 2, 4 the class code, 5 the collection code; none for any other kind,
// which leaves the pane as it is.
PreviewBuilder PreviewBuilderOf(long DisplayItem);

// Runs a builder. A failure keeps the lists collected so far and adds one
// bold line in the error colour with the error's description.
PreviewListing BuildPreview(const PreviewBuilder& Builder, const PreviewSource& Source);

// The summary of one category of classes (0 parent/children, 1 lookup,
// 2 additional) with its four totals, in one list.
void DisplayCategorySummary(const PreviewSource& Source, PreviewListing& Listing, int Category);

// The class module or the collection module of the class the selection
// names, as a generation run writes it, after heading lines of its own.
void DisplayClassCode(const PreviewSource& Source, PreviewListing& Listing);
void DisplayCollectionCode(const PreviewSource& Source, PreviewListing& Listing);
