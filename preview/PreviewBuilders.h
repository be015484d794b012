#pragma once

#include "PreviewListing.h"

#include <functional>
#include <optional>

// The builders of the preview pane's display kinds. They only collect lines
// (and show the hourglass through the user-interface boundary), so they run
// headless; the Preview window class renders what they collect.

// Fills a listing; an error it raises ends it where it stands.
using PreviewBuilder = std::function<void(const PreviewSource&, PreviewListing&)>;

// The builder of a display kind: 0 the project summary, 1 to 3 the category
// summaries of categories 0 to 2, 4 the class code, 5 the collection code, 6
// to 9 the required-file categories, 10 to 14 the required files; none for
// any other kind, which leaves the pane as it is.
PreviewBuilder PreviewBuilderOf(long DisplayItem);

// Runs a builder. A failure keeps the lists collected so far and adds one
// bold line in the error colour with the error's description.
PreviewListing BuildPreview(const PreviewBuilder& Builder, const PreviewSource& Source);

// The open project's settings and the files of its classes, in one list.
// A line that cannot be built is left out and the rest still shows.
void DisplayProjectSummary(const PreviewSource& Source, PreviewListing& Listing);

// The summary of one category of classes (0 parent/children, 1 lookup,
// 2 additional) with its four totals, in one list.
void DisplayCategorySummary(const PreviewSource& Source, PreviewListing& Listing, int Category);

// The class module or the collection module of the class the selection
// names, as a generation run writes it, after heading lines of its own.
void DisplayClassCode(const PreviewSource& Source, PreviewListing& Listing);
void DisplayCollectionCode(const PreviewSource& Source, PreviewListing& Listing);

// What the support files of every generated project are for: all of them,
// the modules, the class modules, the projects; one list each.
void DisplayRequiredFiles(const PreviewSource& Source, PreviewListing& Listing);
void DisplayRequiredModules(const PreviewSource& Source, PreviewListing& Listing);
void DisplayRequiredClassModules(const PreviewSource& Source, PreviewListing& Listing);
void DisplayRequiredProjects(const PreviewSource& Source, PreviewListing& Listing);

// One support file as a generation run would write it now, after heading
// lines of its own. The wrapper class shows its connection strings with
// their passwords masked.
void DisplayGlobalsModule(const PreviewSource& Source, PreviewListing& Listing);
void DisplayWrapperClass(const PreviewSource& Source, PreviewListing& Listing);
void DisplayProjectFile(const PreviewSource& Source, PreviewListing& Listing);
void DisplayTestProjectFile(const PreviewSource& Source, PreviewListing& Listing);
void DisplayTestProjectGroupFile(const PreviewSource& Source, PreviewListing& Listing);
