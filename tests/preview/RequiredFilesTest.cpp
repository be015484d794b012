/*
 * Checks preview-pane listings against what the code writers produce. The wrapper-class view is
 * compared line by line with the writer's own output, after skipping the view's two leading lines.
 * Only the text field may differ, and only on the connection-string lines, whose passwords show
 * masked. A third test removes the open classes so that the writer used by PreviewBuilderOf(13)
 * fails. It then checks that the listing keeps its heading lines and ends with one error line in
 * the error colour.
 */
#include "PreviewBuilders.h"
#include "PreviewProject.h"

#include <gtest/gtest.h>

namespace {

// Passed to Display together with "Wrapper" to pick the wrapper-class view in both wrapper tests.
constexpr long WrapperClass = 11;
// Taken from a default-constructed PreviewColours, so the expectations follow that struct's
// defaults instead of fixed colour values.
constexpr OleColor HeaderLineColour = PreviewColours{}.PreviewPaneHeaderTextColor;
constexpr OleColor CodeLineColour = PreviewColours{}.PreviewPaneCodeTextColor;

// The wrapper view shows the writer's lines, except that the two lines that
// carry connection strings show their passwords masked; the file keeps them.
TEST(WrapperClassView, MasksThePasswordsOfItsConnectionLinesOnly) {
    PreviewProject p("generate/direct-v6/project.jov");
    MOXProject& project = *p.context.Project;
    // The escaped quote sits inside the password value; the expected line shows PWD=****; so the
    // whole value, quote included, is masked up to the semicolon.
    project.SetConnectionString("PROVIDER=MSDASQL;DSN=OrderDesk;UID=ann;PWD=Tiger\"99;");
    // Together with the log connection below, these settings make the written class carry the
    // gLogToDatabase line that the masking must also reach.
    project.MTSEnabled = true;
    project.LogTransactions = true;
    // Uses the spelled-out Password= key, while the main string uses PWD=, so both spellings must
    // be masked.
    project.LogDatabaseConnection = "PROVIDER=MSDASQL;DSN=Log;Password=owl;";

    const std::vector<ShownLine> written = Shown(p.MOX.GenerateWrapperClass(*p.context.Classes));
    const std::vector<ShownLine> shown = Shown(p.Display(WrapperClass, "Wrapper"));

    // The view puts two lines ahead of the writer's lines, so shown[i + 2] pairs with written[i].
    ASSERT_EQ(shown.size(), written.size() + 2);
    std::vector<std::string> changed;
    for (std::size_t i = 0; i < written.size(); ++i) {
        const ShownLine& line = shown[i + 2];
        // Fields 1 to 3 must match on every line; only field 0, the text, may differ, and each
        // differing shown text is collected.
        EXPECT_EQ(std::get<1>(line), std::get<1>(written[i]));
        EXPECT_EQ(std::get<2>(line), std::get<2>(written[i]));
        EXPECT_EQ(std::get<3>(line), std::get<3>(written[i]));
        if (std::get<0>(line) != std::get<0>(written[i])) {
            changed.push_back(std::get<0>(line));
        }
    }
    // Exactly these two lines differ, in this order; every other line shows as written.
    EXPECT_EQ(changed,
              (std::vector<std::string>{
                  "    DefaultConnectionString = \"PROVIDER=MSDASQL;DSN=OrderDesk;UID=ann;PWD=****;\"",
                  "    gLogToDatabase = \"PROVIDER=MSDASQL;DSN=Log;Password=****;\""}));
}

TEST(WrapperClassView, AConnectionStringWithoutPasswordShowsAsWritten) {
    PreviewProject p("generate/direct-v6/project.jov");
    const std::vector<ShownLine> written = Shown(p.MOX.GenerateWrapperClass(*p.context.Classes));
    const std::vector<ShownLine> shown = Shown(p.Display(WrapperClass, "Wrapper"));
    // With no password in any connection string, every line after the two leading ones equals the
    // writer's line.
    EXPECT_EQ(std::vector<ShownLine>(shown.begin() + 2, shown.end()), written);
}

// A writer that raises leaves the view's own lines and the error line.
TEST(FileView, AWriterThatRaisesKeepsTheHeadingLinesAndAddsTheErrorLine) {
    PreviewProject p("generate/direct-v6/project.jov");
    // Kept so the source can still hand the classes to the builder after the context's pointer is
    // cleared.
    const auto classes = p.context.Classes;
    // The test project's writer reads the open classes, which are gone.
    p.context.Classes = nullptr;
    // Classes comes from the saved pointer while Context carries the null, so the builder gets its
    // classes but the writer reading the context fails.
    const PreviewSource source{
        .Context = p.context, .Project = *p.context.Project, .Classes = *classes, .MOX = p.MOX};

    const PreviewListing listing = BuildPreview(PreviewBuilderOf(13), source);

    // The view's root line, file-name line and blank separator come first, then the error text in
    // the context's error colour, with no written lines between.
    EXPECT_EQ(Shown(listing),
              (std::vector<ShownLine>{{"Required Visual Basic Test Project", true, HeaderLineColour, "Root"},
                                      {"FileName: TestOrderDeskData.vbp", true, CodeLineColour, "File"},
                                      {"", false, CodeLineColour, ""},
                                      {"Object variable or With block variable not set", true,
                                       p.context.Colours.PreviewPaneErrorTextColor, ""}}));
}

} // namespace
