#include "TransactionLog.h"

#include <gtest/gtest.h>

namespace {

struct MaskCase {
    const char* ConnectionString;
    const char* Masked;
};

void PrintTo(const MaskCase& c, std::ostream* out) {
    *out << c.ConnectionString;
}

class PasswordMask : public testing::TestWithParam<MaskCase> {};

TEST_P(PasswordMask, HidesEveryPasswordValue) {
    EXPECT_EQ(JOVCS::MaskPasswords(GetParam().ConnectionString), GetParam().Masked);
}

INSTANTIATE_TEST_SUITE_P(
    TransactionLog, PasswordMask,
    testing::Values(
        MaskCase{"PROVIDER=MSDASQL;DSN=Orders;UID=sa;PWD=secret;PWD=dbpw;",
                 "PROVIDER=MSDASQL;DSN=Orders;UID=sa;PWD=****;PWD=****;"},
        MaskCase{"PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=a.mdb;USER ID=Admin;PASSWORD=pw;"
                 "Jet OLEDB:Database Password=dbpw;",
                 "PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=a.mdb;USER ID=Admin;PASSWORD=****;"
                 "Jet OLEDB:Database Password=****;"},
        MaskCase{"Provider=SQLOLEDB;Data Source=s;pwd='a;b';", "Provider=SQLOLEDB;Data Source=s;pwd=****;"},
        // Keys are read as the driver manager reads them: white space around
        // them, line breaks included, does not hide a password.
        MaskCase{"PROVIDER=MSDASQL;DSN=Orders;\nPWD=x;", "PROVIDER=MSDASQL;DSN=Orders;PWD=****;"},
        MaskCase{"PROVIDER=MSDASQL;DSN=Orders;\r\n\tPassword =x;",
                 "PROVIDER=MSDASQL;DSN=Orders;Password=****;"},
        // Nothing to hide: the text stays exactly as it came.
        MaskCase{"PROVIDER=MSDASQL; DSN=Orders ;UID=;PWD=;", "PROVIDER=MSDASQL; DSN=Orders ;UID=;PWD=;"},
        MaskCase{"", ""}));

TEST(TransactionLog, LoggedDirectiveMasksOnlyTheConnectionAttributes) {
    pugi::xml_document directive;
    directive.load_string("<JOVSP CON=\"DSN=a;PWD=x;\" LogToDB=\"DSN=b;PWD=y;\" User=\"PWD=z;\"><Params>"
                          "<P V=\"PWD=w;\"/></Params></JOVSP>");
    EXPECT_EQ(JOVCS::LoggedDirective(directive),
              "<JOVSP CON=\"DSN=a;PWD=****;\" LogToDB=\"DSN=b;PWD=****;\" "
              "User=\"PWD=z;\"><Params><P V=\"PWD=w;\"/></Params></JOVSP>");
}

} // namespace
