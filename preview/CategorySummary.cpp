/*
 * Builds one category summary: a heading, a block of lines for each class the category's predicate
 * accepts, then the counts of classes, properties, methods and events over those classes. The
 * three categories split classes by whether they are domain tables and whether they have a table
 * name. A class with no table name that is a domain table or required by Component Services falls
 * in none of them. All lines go into a single list.
 */
#include "JOVClass.h"
#include "JOVClasses.h"
#include "PreviewBuilders.h"
#include "PreviewLines.h"

#include <cstdint>
#include <string>

namespace {

// Holds decides membership, and the position in Categories is the category number.
struct Category {
    const char* Heading;
    bool (*Holds)(const JOVClass&);
};

const Category Categories[] = {
    {"Parent/Children Classes Summary",
     [](const JOVClass& c) { return !c.IsDomainTable && !c.TableName.empty(); }},
    {"Lookup/Domain Classes Summary",
     [](const JOVClass& c) { return c.IsDomainTable && !c.TableName.empty(); }},
    {"Additional Classes/Collections Summary",
     [](const JOVClass& c) { return !c.IsMTSRequiredClass && !c.IsDomainTable && c.TableName.empty(); }},
};

// Running sums over the accepted classes, printed at the end in the order declared here.
struct Totals {
    std::int32_t Classes = 0;
    std::int32_t Properties = 0;
    std::int32_t Methods = 0;
    std::int32_t Events = 0;
};

// Nothing is written for a class without a collection, so the first line always reads True.
void AddCollectionLines(MOXOutputs& Lines, const JOVClass& Class) {
    if (!Class.CreateCollection) {
        return;
    }
    Lines.Add(IndentBlanks + "Create a Collection Based on this class: " + TrueFalse(Class.CreateCollection),
              false, CodeText);
    Lines.Add(IndentBlanks + "Collection Name: " + Class.CollectionName, false, CodeText, "Collection");
    Lines.Add(IndentBlanks +
                  "Include AddExisting Method in Collection: " + TrueFalse(Class.IncludeAddExisting),
              false, CodeText);
    Lines.Add(IndentBlanks +
                  "Include LastNewKey Property in Collection: " + TrueFalse(Class.CollectionAddNewKey),
              false, CodeText);
}

void AddKeyLines(MOXOutputs& Lines, const JOVClass& Class) {
    const auto keys = Class.MOXKeys();
    // A class without keys gets no key heading at all.
    if (keys->Count() == 0) {
        return;
    }
    Lines.Add(IndentBlanks + Class.TableName + " Keys:", true, CodeText);
    for (const auto& key : *keys) {
        // KeyType 1 is an identity column; any other value is shown as a primary or unique key,
        // each with its own icon.
        const bool identity = key->KeyType == 1;
        Lines.Add(IndentBlanks + "Key Type: " + (identity ? "Identity Column" : "Primary/Unique Key"), true,
                  Lines.Colours().PreviewPaneKeyTextColor, identity ? "FieldAuto" : "FieldKey");
        for (const auto& column : *key->MOXColumns()) {
            // Columns are indented twelve blanks, deeper than the four blanks of the key line
            // above them.
            Lines.Add(std::string(12, ' ') + "Column Name: " + column->ColumnName + " as " +
                          column->ColumnDataType,
                      false, CodeText);
        }
    }
}

void AddClassBlock(MOXOutputs& Lines, const JOVClass& Class) {
    Lines.Add("Class Name:  " + Class.ClassName, true, Lines.Colours().PreviewPaneHeaderTextColor, "Class");
    if (!Class.TableName.empty()) {
        Lines.Add(IndentBlanks + "Source Table Name: " + Class.TableName, false, CodeText);
    }
    AddCollectionLines(Lines, Class);
    if (!Class.ParentClassName.empty()) {
        Lines.Add(IndentBlanks + "Parent Class Name: " + Class.ParentClassName, false, CodeText);
    }
    if (Class.RetrieveByIdentityCol) {
        Lines.Add(IndentBlanks + "Retrieve Records By: Identity Column Value", false, CodeText);
    }
    if (Class.RetrieveByPrimaryKey) {
        Lines.Add(IndentBlanks + "Retrieve Records By: Primary Key Value", false, CodeText);
    }
    AddKeyLines(Lines, Class);
    // The blank line separates one class block from the next.
    Lines.Add("", false, CodeText);
}

void Count(Totals& Totals, const JOVClass& Class) {
    ++Totals.Classes;
    Totals.Properties += Class.MOXProperties()->Count();
    Totals.Methods += Class.MOXMethods()->Count();
    Totals.Events += Class.MOXEvents()->Count();
}

void AddTotals(MOXOutputs& Lines, const Totals& Totals) {
    const auto total = [&Lines](const char* what, std::int32_t value) {
        Lines.Add(std::string("Total Number of ") + what + " in this category: " + std::to_string(value),
                  true, CodeText);
    };
    total("Classes", Totals.Classes);
    total("Properties", Totals.Properties);
    total("Methods", Totals.Methods);
    total("Events", Totals.Events);
}

} // namespace

void DisplayCategorySummary(const PreviewSource& Source, PreviewListing& Listing, int Category) {
    // Category must be 0 to 2 for this index into Categories; PreviewBuilderOf only passes 0 to 2.
    const auto& category = Categories[Category];
    MOXOutputs lines(Source.Context.Colours);
    lines.Add(category.Heading, true, Source.Context.Colours.PreviewPaneHeaderTextColor);
    lines.Add("", false, CodeText);
    Totals totals;
    // Classes are taken in the collection's order, and the totals count only the classes shown.
    for (const auto& Class : Source.Classes) {
        if (category.Holds(*Class)) {
            AddClassBlock(lines, *Class);
            Count(totals, *Class);
        }
    }
    AddTotals(lines, totals);
    Listing.FitColumn = true;
    Listing.Lists.push_back(std::move(lines));
}
