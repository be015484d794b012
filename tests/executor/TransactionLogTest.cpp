#include "TransactionLog.h"

#include <gtest/gtest.h>

namespace {

TEST(TransactionLog, LoggedDirectiveMasksOnlyTheConnectionAttributes) {
    pugi::xml_document directive;
    directive.load_string("<JOVSP CON=\"DSN=a;PWD=x;\" LogToDB=\"DSN=b;PWD=y;\" User=\"PWD=z;\"><Params>"
                          "<P V=\"PWD=w;\"/></Params></JOVSP>");
    EXPECT_EQ(JOVCS::LoggedDirective(directive),
              "<JOVSP CON=\"DSN=a;PWD=****;\" LogToDB=\"DSN=b;PWD=****;\" "
              "User=\"PWD=z;\"><Params><P V=\"PWD=w;\"/></Params></JOVSP>");
}

} // namespace
