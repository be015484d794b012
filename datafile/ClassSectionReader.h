#pragma once

#include "JOVClasses.h"
#include "KeyFields.h"
#include "MOXProject.h"
#include "ProgramContext.h"
#include "SectionCursor.h"

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DataFileReader;

// Reads the class section of a data file: finds the section in the rest of
// the file and checks it whole, then reads its lines again one by one. Each
// block reads its own lines up to its own closing line: key lines in any
// order, and the blocks that may stand inside it, recognised by the
// beginning of their opening lines. Any other line that opens or closes a
// block is damage, and so is a section that ends with a block still open. A
// class joins the class list, and its names the project's name registry,
// when its closing line is reached, and the reader's progress moves on.
// Raises every error it meets.
class ClassSectionReader {
public:
    ClassSectionReader(const ProgramContext& context, DataFileReader& reader, JOVClasses& classes,
                       MOXProject& project);

    // Reads the classes from the rest of the file after the project section,
    // from the stream's position on, whose first line is line FirstLine of
    // the file. The stream must be able to go back to that position.
    void Read(std::istream& rest, std::size_t FirstLine);

    // The number of the line the reader stands at: the one it reads, or the
    // line after the last one when the file ended first.
    std::size_t Line() const { return section_ ? section_->Number() : scanned_; }

private:
    // A block that may stand inside another, by the beginning of its opening line.
    struct Child {
        std::string_view Opening;
        std::function<void()> Read;
    };
    // The opening and closing lines of a list of column blocks, and of each block in it.
    struct ColumnBlockLines {
        std::string_view ListOpening;
        std::string_view ListClosing;
        std::string_view Opening;
        std::string_view Closing;
    };

    struct SectionPlace {
        std::size_t FirstNumber; // the line number of "Begin Classes"
        std::size_t Count;       // its lines, the empty ones left out
    };
    SectionPlace ScanSection(std::istream& in, std::size_t firstLine);

    std::string_view Current() const;
    bool At(std::string_view prefix) const;
    bool MayBeBlockLine() const;
    void Advance() { section_->Advance(); }
    // The name on the current opening line, from its 1-based character position on.
    std::string NameFrom(std::size_t position) const;
    [[noreturn]] void Damaged(const std::string& what) const;
    [[noreturn]] void Misplaced(const std::string& expected) const;
    static std::string ClosingLine(std::string_view closing);

    // Walks from the opening line to the closing line, which it leaves
    // current. A line that is no block line is a key line of the block
    // (nothing is read from it when the block has none).
    void ReadBody(std::string_view closing, const std::vector<Child>& children,
                  const std::function<void()>& readKeyLine);
    template <class Owner>
    std::function<void()> KeyLines(const std::vector<KeyField<Owner>>& fields, Owner& owner);

    void WalkSection();
    void ReadClass();
    void FinishClass();
    void ReadKey();
    void ReadRelationship();
    Child ColumnBlocks(const ColumnBlockLines& lines, const std::vector<KeyField<MOXColumn>>& fields,
                       const std::function<void(const std::shared_ptr<MOXColumn>&)>& add);
    void ReadProperty();
    void ReadLookupField(MOXProperty& property);
    void ReadMethod();
    void ReadStoredProcedure(MOXMethod& method);
    void ReadArgumentList(const std::function<void(const MOXParameter&)>& add);
    void ReadEvent();
    bool RegisterMember(const std::string& name);

    const ProgramContext* context_;
    DataFileReader* reader_;
    JOVClasses* classes_;
    MOXProject* project_;
    std::size_t scanned_ = 0;
    std::optional<SectionCursor> section_;
    std::shared_ptr<JOVClass> class_;
};
