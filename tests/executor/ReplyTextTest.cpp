/*
 * Checks that ReplyText, fed one element at a time, yields the same document and the same finished
 * text as pugixml building that tree directly. Both repeats every Add and Value on a ReplyText and
 * on a pugi document, so each test only builds once and then compares the two saved documents and
 * ReplyText::Finish against XmlText of the pugi tree. The second test cuts the building short
 * after each step to show that a partial reply is still complete XML.
 */
#include "ReplyText.h"
#include "XmlText.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <sstream>
#include <string>

namespace {

using JOVCS::ReplyText;

// Every byte but NUL, as a value.
std::string AllBytes() {
    std::string bytes;
    // The loop starts at 1 because the pugi side passes value.c_str(), which would stop at a NUL;
    // the two sides would then differ for a reason the test does not check.
    for (int c = 1; c < 256; ++c) {
        bytes += static_cast<char>(c);
    }
    return bytes;
}

// The same elements built as a document: what the reply was written as before.
struct Both {
    ReplyText reply;
    pugi::xml_document document;
    // open[level] is the last element opened at each depth, and open[0] is the JOVRET root. Levels
    // therefore run from 1 to 4, and a level of 5 would index past the array.
    pugi::xml_node open[5];

    Both() {
        document.load_string("<JOVRET></JOVRET>");
        open[0] = document.first_child();
    }
    void Add(std::size_t level, const char* name) {
        reply.Add(level, name);
        // The new element goes under the most recent element one level up, so a caller must open
        // level n-1 before level n.
        open[level] = open[level - 1].append_child(name);
    }
    void Value(std::size_t level, const char* name, const std::string& value) {
        Add(level, name);
        // The attribute is set on the element that Add has just opened, on both sides.
        reply.SetAttribute("V", value);
        open[level].append_attribute("V").set_value(value.c_str());
    }
    std::string Saved(const pugi::xml_document& saved) const {
        std::ostringstream text;
        saved.save(text);
        return text.str();
    }
};

TEST(ReplyTextTest, WritesWhatTheLibraryWritesForTheSameDocument) {
    Both both;
    both.Add(1, "Mods");
    both.Add(2, "Deleted");
    both.Add(2, "Order1");
    both.Add(3, "Fields");
    both.Add(2, "Order1Line1");
    both.Add(3, "Fields");
    both.Value(4, "ID", "17");
    both.Value(4, "OrderID", AllBytes());
    both.Value(4, "Empty", "");
    both.Add(3, "Fields");
    both.Value(4, "Note", "a \"quoted\" <b> & 'c' \t\r\n");
    both.Add(2, "Last");

    const std::string expected = JOVCS::XmlText(both.document);
    EXPECT_EQ(both.Saved(both.reply.Document()), both.Saved(both.document));
    EXPECT_EQ(both.reply.Finish(), expected);
}

// A failure may stop the reply anywhere: what is built so far is saved whole.
TEST(ReplyTextTest, ADocumentStoppedAnywhereClosesItsOpenElements) {
    for (std::size_t steps = 0; steps <= 4; ++steps) {
        SCOPED_TRACE(steps);
        Both both;
        const char* names[] = {"Mods", "Order1", "Fields"};
        // Steps 0 to 3 open that many nested elements, and step 4 adds a value at level 4 whose
        // '&' must come out escaped.
        for (std::size_t level = 1; level <= std::min<std::size_t>(steps, 3); ++level) {
            both.Add(level, names[level - 1]);
        }
        if (steps == 4) {
            both.Value(4, "ID", "1 & 2");
        }
        EXPECT_EQ(both.Saved(both.reply.Document()), both.Saved(both.document));
        EXPECT_EQ(both.reply.Finish(), JOVCS::XmlText(both.document));
    }
}

} // namespace
