/*
 * Generates the RetrieveList function, which runs the class's lookup SELECT with an optional
 * caller-supplied WHERE clause and returns a collection of one new object per row.
 * RetrieveListWriter holds the per-class state and writes in a fixed order: frame start,
 * declarations, query, row loop, timing, result and frame end. For each row it fills a fresh
 * object from the loaded columns and adds it to mCol. When asked, it then has each child
 * collection retrieve its related rows.
 */
#include "CodeGeneration.h"
#include "CodeLines.h"
#include "Globals.h"
#include "JOVClass.h"
#include "JOVClasses.h"
#include "RecordsetLines.h"
#include "modules/ModuleHelpers.h"

namespace {

// Writes the RetrieveList function of one class.
class RetrieveListWriter {
public:
    RetrieveListWriter(CodeGeneration& generator, MOXOutputs& outputs, const JOVClass& Class,
                       const JOVClasses& Classes)
        : generator_(generator), outputs_(outputs), lines_(outputs), class_(Class), classes_(Classes),
          object_("a" + Class.ClassName), services_(generator.ReadTest()),
          children_(generator.ChildClasses(Class, Classes)), frame_{.Header = Header(),
                                                                    .Label = "RetrieveList",
                                                                    .Method = "RetrieveList"} {}

    void Write() {
        // The SELECT builder leaves the names the load lines read.
        const std::string select = generator_.BuildLookupSelect(class_);
        generator_.BeginMethodFrame(outputs_, frame_);
        WriteDeclarations();
        WriteQuery(select);
        WriteRows();
        lines_.Body(0, "");
        generator_.WriteEndTiming(outputs_, class_, frame_);
        lines_.Body(1, "Set RetrieveList = mCol");
        generator_.EndMethodFrame(outputs_, class_, frame_);
    }

private:
    // A lookup class takes no RetrieveChildren unless it has children to pass it to.
    std::string Header() const {
        // For example, a domain table with no child classes gets only "(Optional ByVal
        // SQLWhereClause as String = ``)" before RestoreQuotes converts the backticks.
        const std::string children =
            class_.IsDomainTable && children_.empty() ? "" : ", Optional RetrieveChildren as Boolean = False";
        return Globals::RestoreQuotes(
            "Public Function RetrieveList(Optional ByVal SQLWhereClause as String = ``" + children + ") as " +
            class_.CollectionName);
    }

    void WriteDeclarations() {
        lines_.Body(1, "Dim adoRS as New ADODB.Recordset");
        if (services_) {
            lines_.Body(1, "Dim ErrorNumber as Long");
            lines_.Body(1, "Dim ErrorDescription as String");
        }
        lines_.Body(1, "Dim SQL as String");
        lines_.Body(1, "Dim " + object_ + " as " + class_.ClassName);
        lines_.Body(1, "Dim mCol as New " + class_.CollectionName);
        lines_.Body(0, "");
        generator_.WriteStartTiming(outputs_);
    }

    void WriteQuery(const std::string& select) {
        const std::string query = Globals::RestoreQuotes("SQL = `" + select + "` & SQLWhereClause");
        // The length test measures the select text alone, not the whole assignment. Longer selects
        // are written by SplitLongLine instead of a single Body line.
        if (select.size() <= LongestSelectLine) {
            lines_.Body(1, query);
        } else {
            generator_.SplitLongLine(query, outputs_, false, 0, "", class_.ClassName, "RetrieveList");
        }
        lines_.Body(0, "");
        // The cache size of 500 applies only on the adoCon path; WriteOpenQuery ignores it with
        // Component Services.
        WriteOpenQuery(lines_, services_, "RetrieveList", 500);
        lines_.Body(1, "");
    }

    void WriteRows() {
        lines_.Body(1, "With adoRS");
        lines_.Body(1, "Do While Not .EOF");
        lines_.Body(2, "Set " + object_ + " = Nothing");
        // Each row gets a New object, so the collection holds distinct instances rather than one
        // object refilled.
        lines_.Body(2, "Set " + object_ + " = New " + class_.ClassName);
        WriteLoadLines();
        lines_.Body(2, "mcol.AddExisting " + object_);
        // Child calls are written only when the class has children. Whenever there are children,
        // Header declares RetrieveChildren, so the generated If always has its parameter.
        for (const auto& child : children_) {
            WriteChildRetrieve(
                generator_, lines_, 2,
                "If RetrieveChildren Then " + object_ + "." + child->CollectionName + ".RetrieveRelated ",
                *child, class_, classes_, ",",
                [this](const MOXProperty& property) { return object_ + "." + property.PropertyName; });
        }
        lines_.Body(2, ".MoveNext");
        lines_.Body(1, "Loop");
        lines_.Body(1, ".Close");
        lines_.Body(1, "End With");
    }

    // One line per column of the row that the object takes.
    void WriteLoadLines() {
        for (const LoadedColumn& column : LoadedColumns(class_)) {
            lines_.Body(
                2, Globals::RestoreQuotes(RowAssignment(object_ + "." + column.PropertyName, " = ", column,
                                                        generator_.RecordsetField(column.Column, "adoRS!"))));
        }
    }

    CodeGeneration& generator_;
    MOXOutputs& outputs_;
    CodeLines lines_;
    const JOVClass& class_;
    const JOVClasses& classes_;
    const std::string object_;
    const bool services_;
    // Computed once in the constructor and read by both Header and WriteRows.
    const std::vector<std::shared_ptr<JOVClass>> children_;
    // Must stay declared after class_ and children_, since its initializer calls Header, which
    // reads both.
    const MethodFrame frame_;
};

} // namespace

void CodeGeneration::WriteRetrieveListMethod(MOXOutputs& Outputs, const JOVClass& Class,
                                             const JOVClasses& Classes) {
    // Without a collection name the function has no return type, so a not-written notice takes its
    // place.
    if (!HasCollectionName(Class)) {
        WriteMethodNotWritten(Outputs, Class, "RetrieveList",
                              "the class has no collection to return its rows in.");
        return;
    }
    RetrieveListWriter(*this, Outputs, Class, Classes).Write();
}
