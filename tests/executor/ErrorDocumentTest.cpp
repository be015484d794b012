/*
 * Pins the executor's error reports: ErrorDocument turns an ErrorInformation into an <ERROR>
 * element with six children, ErrorText turns it into six lines, and FromCurrentException builds
 * one from the exception being handled. Description comes first in both forms, but Number is
 * second in the document and last in the text.
 */
#include "ErrorInformation.h"
#include "VbError.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

using JOVCS::ErrorInformation;

// Every field holds a distinct value, so a swapped or dropped field shows up in the expected
// strings.
const ErrorInformation Sample{.Number = -2147217865,
                              .Description = "Invalid object name 'Orders'.",
                              .Source = "Microsoft OLE DB Provider for SQL Server",
                              .HelpFile = "help.chm",
                              .HelpContext = 1000440,
                              .LastDllError = 5};

TEST(ErrorDocument, HoldsTheSixValuesInOrderWithNothingBetween) {
    EXPECT_EQ(JOVCS::ErrorDocument(Sample),
              "<ERROR><Description>Invalid object name 'Orders'.</Description><Number>-2147217865</Number>"
              "<Source>Microsoft OLE DB Provider for SQL Server</Source><HelpFile>help.chm</HelpFile>"
              "<HelpContext>1000440</HelpContext><LastDllError>5</LastDllError></ERROR>");
}

// Values go in as they stand: with "a < b & c" as the description, the result is not well-formed
// XML, and pugixml's load_string reports failure.
TEST(ErrorDocument, PutsValuesInUnescaped) {
    ErrorInformation error = Sample;
    error.Description = "a < b & c";
    const std::string document = JOVCS::ErrorDocument(error);
    EXPECT_TRUE(document.starts_with("<ERROR><Description>a < b & c</Description>"));
    pugi::xml_document parsed;
    EXPECT_FALSE(parsed.load_string(document.c_str()));
}

// Five lines end in CRLF and the sixth, Number, has none, so the text holds exactly five line
// breaks.
TEST(ErrorText, IsSixLinesWithoutAFinalLineBreak) {
    EXPECT_EQ(JOVCS::ErrorText(Sample), "Error Description: Invalid object name 'Orders'.\r\n"
                                        "Error Source: Microsoft OLE DB Provider for SQL Server\r\n"
                                        "Error Help File: help.chm\r\n"
                                        "Error HelpContext: 1000440\r\n"
                                        "Error Last Dll Error: 5\r\n"
                                        "Error Number: -2147217865");
}

TEST(ErrorInformation, TakesNumberDescriptionAndSourceFromTheErrorBeingHandled) {
    try {
        throw VbError(3706, "The data provider \"X\" is not supported.", "Database Layer");
    } catch (...) {
        const ErrorInformation error = ErrorInformation::FromCurrentException();
        EXPECT_EQ(error.Number, 3706);
        EXPECT_EQ(error.Description, "The data provider \"X\" is not supported.");
        EXPECT_EQ(error.Source, "Database Layer");
        EXPECT_EQ(error.HelpContext, 0);
        EXPECT_EQ(error.LastDllError, 0);
    }
    try {
        // An exception that is not a VbError gets the Unexpected number and the executor's own
        // source name.
        throw std::runtime_error("odd");
    } catch (...) {
        const ErrorInformation error = ErrorInformation::FromCurrentException();
        EXPECT_EQ(error.Number, JOVCS::ExecutorErrors::Unexpected);
        EXPECT_EQ(error.Source, "JOVCS.CSProcess");
    }
}

} // namespace
