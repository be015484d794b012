/*
 * Tests LoggedDirective, which turns a loaded directive back into text for the log with the
 * password in the root's connection attributes replaced by ****. It also checks which other
 * content of the document survives that serialisation.
 */
#include "TransactionLog.h"

#include <gtest/gtest.h>

namespace {

// User and the nested P's V hold the same PWD= text but stay readable, so masking goes by
// attribute name and only on the root element.
TEST(TransactionLog, LoggedDirectiveMasksOnlyTheConnectionAttributes) {
    pugi::xml_document directive;
    directive.load_string("<JOVSP CON=\"DSN=a;PWD=x;\" LogToDB=\"DSN=b;PWD=y;\" User=\"PWD=z;\"><Params>"
                          "<P V=\"PWD=w;\"/></Params></JOVSP>");
    EXPECT_EQ(JOVCS::LoggedDirective(directive),
              "<JOVSP CON=\"DSN=a;PWD=****;\" LogToDB=\"DSN=b;PWD=****;\" "
              "User=\"PWD=z;\"><Params><P V=\"PWD=w;\"/></Params></JOVSP>");
}

// The directive is written as loaded: an empty root, escaped text, and nodes
// after the root stay as they were; every CON of the root is masked.
TEST(TransactionLog, LoggedDirectiveKeepsEveryOtherByte) {
    // Each pair is the loaded text and the expected log text. The second pair shows the output is
    // the re-serialised document, not a byte copy: &gt; inside an attribute comes out as > and
    // &#9; as &#09;. The third pair shows that two CON attributes on one root are both masked.
    const std::pair<const char*, const char*> cases[] = {
        {"<JOVCP CON=\"DSN=a;PWD=x;\"/>", "<JOVCP CON=\"DSN=a;PWD=****;\"/>"},
        {"<JOVCP CON=\"DSN=a&amp;b;PWD=x;\" User=\"&lt;u&gt;&quot;'\">te&amp;xt<A B=\"&#9;\"/><![CDATA[z]]>"
         "<?p q?></JOVCP><!--c--><?pi x?>",
         "<JOVCP CON=\"DSN=a&amp;b;PWD=****;\" User=\"&lt;u>&quot;'\">te&amp;xt<A B=\"&#09;\"/><![CDATA[z]]>"
         "<?p q?></JOVCP><!--c--><?pi x?>"},
        {"<JOVCP CON=\"PWD=x;\" CON=\"PWD=y;\"><A/></JOVCP>",
         "<JOVCP CON=\"PWD=****;\" CON=\"PWD=****;\"><A/></JOVCP>"},
    };
    for (const auto& [loaded, logged] : cases) {
        pugi::xml_document directive;
        // pugixml keeps comments and processing instructions only with these flags; under
        // parse_default the trailing <!--c--> and <?pi x?> would be dropped before LoggedDirective
        // sees them.
        directive.load_string(loaded, pugi::parse_default | pugi::parse_comments | pugi::parse_pi);
        EXPECT_EQ(JOVCS::LoggedDirective(directive), logged);
    }
}

} // namespace
