/*
 * Reads the class section of a data file in two passes. ScanSection runs through the raw lines
 * once: it finds "Begin Classes" and "End Classes", rejects stray carriage returns, counts the
 * non-empty lines and seeks back to the opening line. A SectionCursor then walks the same lines
 * again for the nested readers. ReadBody is the one loop every block uses: each line is either its
 * own closing line, a child block found by the prefix of its opening line, or a key line handed to
 * a KeyLines function that fills the block's object from its BlockFields table. The class being
 * read stays in class_, so nested readers attach to it, and every reader leaves its closing line
 * current for the caller's next Advance.
 */
#include "ClassSectionReader.h"

#include "BlockFields.h"
#include "DataFile.h"
#include "DataFileReader.h"
#include "Globals.h"
#include "SectionCursor.h"
#include "StreamLines.h"
#include "VbError.h"

#include <algorithm>

namespace {

// The reader's own report of damage; it names its line already.
class DamagedFile : public VbError {
public:
    // Read lets this type through unchanged, while every other VbError gets a line number
    // appended, so each description built here must already name its line.
    explicit DamagedFile(const std::string& description)
        : VbError(DataFileErrors::InvalidFileFormat, "Invalid file format: " + description) {}
};

// Both ways the scan can run out of lines end here, with the same error number that a section
// which cannot be read again gets.
[[noreturn]] void RaiseInputPastEnd(const std::string& what) {
    throw VbError(DataFileErrors::InputPastEndOfFile, "Input past end of file: " + what);
}

// A line as a report quotes it: at most 60 characters.
std::string Quoted(std::string_view text) {
    // Example: a 75-character line shows its first 60 characters followed by "...", while a line
    // of exactly 60 characters is quoted whole.
    return "\"" + std::string(text.substr(0, 60)) + (text.size() > 60 ? "..." : "") + "\"";
}

std::string LineNumber(std::size_t number) {
    return "line " + std::to_string(number);
}

// A list line of a class, which the reader passes over.
void PassOver() {}

} // namespace

// The section from "Begin Classes" through the first line that is exactly
// "End Classes", checked whole before a class is read; the stream is left
// at the section's opening line. A line holding a carriage return that does
// not end it is damage: no save could write it back.
ClassSectionReader::SectionPlace ClassSectionReader::ScanSection(std::istream& in, std::size_t firstLine) {
    std::streambuf& buffer = *in.rdbuf();
    // The buffer's position is taken before any line is read, so the opening line's offset can be
    // added to it later; -1 means the stream cannot report positions, and the seek below refuses
    // that case.
    const std::streampos origin = buffer.pubseekoff(0, std::ios::cur, std::ios::in);
    StreamLines lines(in);
    // scanned_ grows after each line, so if the scan raises, Line() reports where it stood, one
    // past the last line when the file ran out.
    scanned_ = firstLine;
    std::uint64_t begin = 0;
    std::size_t beginNumber = 0;
    std::size_t count = 0;
    for (auto line = lines.Next(); line; line = lines.Next(), ++scanned_) {
        // Only the first "Begin Classes" opens the section: once it is seen, count is at least 1,
        // and any later one is an ordinary line.
        if (count == 0 && *line == "Begin Classes") {
            begin = lines.Offset();
            beginNumber = scanned_;
        }
        // beginNumber stays 0 until the opening line is met, which relies on line numbers starting
        // at 1. Lines before it go unchecked, and empty lines are neither checked nor counted, so
        // Count covers the non-empty lines from the opening line through the closing one, both
        // included.
        if (beginNumber > 0 && !line->empty()) {
            if (line->find('\r') != std::string_view::npos) {
                throw DamagedFile(LineNumber(scanned_) + " holds a carriage return that does not end it.");
            }
            ++count;
            if (*line == "End Classes") {
                // Example: with origin 1000 and the opening line at offset 40, the stream is sent
                // back to 1040, so the second pass starts on "Begin Classes"; a stream that cannot
                // report or restore its place is refused.
                const std::streampos at = origin + static_cast<std::streamoff>(begin);
                if (origin == std::streampos(-1) || buffer.pubseekpos(at, std::ios::in) != at) {
                    throw VbError(DataFileErrors::InputPastEndOfFile,
                                  "Input past end of file: the class section cannot be read again.");
                }
                return {beginNumber, count};
            }
        }
    }
    // Reached only when the lines run out; the message tells whether the opening line was ever
    // found.
    RaiseInputPastEnd(beginNumber > 0 ? "the file ends before its \"End Classes\" line."
                                      : "the file has no \"Begin Classes\" line.");
}

ClassSectionReader::ClassSectionReader(const ProgramContext& context, DataFileReader& reader,
                                       JOVClasses& classes, MOXProject& project)
    : context_(&context), reader_(&reader), classes_(&classes), project_(&project) {}

void ClassSectionReader::Read(std::istream& rest, std::size_t FirstLine) {
    // The whole section is checked before any class is built, so damage anywhere in it is raised
    // before the class list changes.
    const SectionPlace place = ScanSection(rest, FirstLine);
    section_.emplace(rest, place.FirstNumber, place.Count);
    // A count of 2 or less is just the opening and closing lines: there is no class to read and no
    // progress is reported.
    if (section_->Count() <= 2) {
        return;
    }
    const auto count = static_cast<std::int32_t>(section_->Count());
    // The progress runs from 1 to twice the line count and starts at the count. FinishClass
    // reports Count plus the cursor's index, so with 50 lines the value climbs from 50 toward 100
    // as classes are read.
    reader_->SetMinMaxProgress.Raise(1, 2 * count, count);
    try {
        WalkSection();
    } catch (const DamagedFile&) {
        throw;
    } catch (const VbError& error) {
        throw VbError(error.Number, error.Description + " (" + LineNumber(section_->Number()) + ")",
                      error.Source);
    }
}

void ClassSectionReader::WalkSection() {
    // The first Advance steps off "Begin Classes". After each class the cursor stands on that
    // class's closing line, so the loop advances again before it tests for "End Classes".
    Advance();
    while (Current() != "End Classes") {
        // The trailing blank in "Begin Class " keeps a stray "Begin Classes" from passing as a
        // class opening.
        if (!At("Begin Class ")) {
            Misplaced("\"Begin Class ...\" or \"End Classes\"");
        }
        ReadClass();
        Advance();
    }
}

std::string_view ClassSectionReader::Current() const {
    return section_->Current();
}

bool ClassSectionReader::At(std::string_view prefix) const {
    return Globals::LineStartsWith(Current(), prefix);
}

// Every opening and closing line begins with "Begin" or "End", leading
// blanks aside; a line that begins with another letter need not be compared.
bool ClassSectionReader::MayBeBlockLine() const {
    const std::string_view line = Current();
    const std::size_t first = line.find_first_not_of(' ');
    // An empty or all-blank line has no first letter, so it is never taken for a block line.
    return first != std::string_view::npos && (line[first] == 'B' || line[first] == 'E');
}

// A name that holds the key separator could never be saved again.
std::string ClassSectionReader::NameFrom(std::size_t position) const {
    const std::string_view line = Current();
    // The position is 1-based: in "Begin Class Foo" the prefix fills 12 characters, so position 13
    // yields "Foo". A line no longer than position - 1 characters gives an empty name; position 0
    // is never passed.
    std::string name = position <= line.size() ? std::string(line.substr(position - 1)) : std::string();
    if (name.find(DataFile::KeySeparator) != std::string::npos) {
        Damaged("the name in " + LineNumber(section_->Number()) + " holds the character with code 2.");
    }
    return name;
}

void ClassSectionReader::Damaged(const std::string& what) const {
    throw DamagedFile(what);
}

void ClassSectionReader::Misplaced(const std::string& expected) const {
    Damaged(LineNumber(section_->Number()) + ", " + Quoted(Current()) + ", stands where " + expected +
            " was expected.");
}

// How a report names a closing line: a name follows the texts that end in a blank.
std::string ClassSectionReader::ClosingLine(std::string_view closing) {
    const std::string text(closing);
    // Example: "End Class " is shown as "End Class ...", while "End Property" is shown as it
    // stands; every caller passes a non-empty text, which back() needs.
    return "\"" + (text.back() == ' ' ? text + "..." : text) + "\"";
}

void ClassSectionReader::ReadBody(std::string_view closing, const std::vector<Child>& children,
                                  const std::function<void()>& readKeyLine) {
    Advance();
    // The first Advance steps off the opening line. The closing line is tested only on lines that
    // may be block lines, so most key lines skip the prefix comparison.
    for (bool block = MayBeBlockLine(); !(block && At(closing)); Advance(), block = MayBeBlockLine()) {
        // Every opening and closing line begins so: other lines are key lines.
        if (block && (At("Begin") || At("End"))) {
            // The first child whose opening prefix matches wins. An opening or closing line that
            // no child claims is damage, reported against this block's expected closing line; this
            // includes an outer block's closing line met while this block is still open.
            const auto child = std::find_if(children.begin(), children.end(),
                                            [this](const Child& c) { return At(c.Opening); });
            if (child == children.end()) {
                Misplaced(ClosingLine(closing));
            }
            // The child reads up to its own closing line and leaves it current, so the loop's
            // Advance continues after it.
            child->Read();
        } else if (readKeyLine) {
            readKeyLine();
        }
    }
}

template <class Owner>
std::function<void()> ClassSectionReader::KeyLines(const std::vector<KeyField<Owner>>& fields, Owner& owner) {
    // fields and owner are held by reference, so the returned function may run only while owner
    // lives; every caller uses it within the same ReadBody call. next and rest keep their state
    // across the lines of one block.
    return [this, &fields, &owner, next = std::size_t{0}, rest = KeyFields::ValueRest<Owner>(fields),
            lastIndex = std::size_t{0}]() mutable {
        // A child block's lines came between, or none of the block's own before.
        if (section_->Index() != lastIndex + 1) {
            rest.Interrupt();
        }
        lastIndex = section_->Index();
        // A line that rest claims is taken by it and read no further.
        if (rest.IsRest(Current())) {
            return;
        }
        // A line that names one of the block's keys but lacks the separator is damage, not an
        // unknown line.
        if (const auto key = KeyFields::KeyWithoutSeparator(fields, Current())) {
            Damaged(KeyFields::MissingSeparator(section_->Number(), *key));
        }
        // next is handed on so that ReadKeyLine keeps its place in the field table from one line
        // to the next.
        KeyFields::ReadKeyLine(fields, owner, KeyFields::SplitKeyLine(Current()), next);
    };
}

void ClassSectionReader::ReadClass() {
    // class_ is replaced for each class; the nested readers and FinishClass all work on this one
    // object.
    class_ = std::make_shared<JOVClass>(*context_);
    class_->ClassName = NameFrom(13);
    // List lines such as "Begin Properties" are passed over, not checked for pairing; only the
    // member blocks inside them are read. "Begin Property" carries no trailing blank, yet it does
    // not match "Begin Properties", because the two differ before either one ends.
    ReadBody("End Class ",
             {{"Begin Key ", [this] { ReadKey(); }},
              {"Begin Relationship ", [this] { ReadRelationship(); }},
              {"Begin Property", [this] { ReadProperty(); }},
              {"Begin Method ", [this] { ReadMethod(); }},
              {"Begin Event ", [this] { ReadEvent(); }},
              {"Begin Properties", PassOver},
              {"End Properties", PassOver},
              {"Begin Methods", PassOver},
              {"End Methods", PassOver},
              {"Begin Events", PassOver},
              {"End Events", PassOver}},
             KeyLines(BlockFields::Class(), *class_));
    // Reached only after the class's closing line, so a class with damage inside it never joins
    // the list.
    FinishClass();
}

void ClassSectionReader::FinishClass() {
    // A project holds many classes whose lists stay as read.
    class_->MOXProperties()->ShrinkToFit();
    class_->MOXMethods()->ShrinkToFit();
    class_->MOXMembers()->ShrinkToFit();
    // The class name, and the collection name when a collection is created, each enter the
    // project's registry under themselves.
    const auto names = project_->ClassCollectionNames();
    names->Add(class_->ClassName, class_->ClassName);
    if (class_->CreateCollection) {
        names->Add(class_->CollectionName, class_->CollectionName);
    }
    classes_->AddExisting(class_, class_->ClassName, true);
    // Example: with Count 50 and the cursor at index 20, the value reported is 70.
    reader_->SavingProject.Raise(static_cast<std::int32_t>(section_->Count() + section_->Index()));
}

void ClassSectionReader::ReadKey() {
    auto key = std::make_shared<MOXKey>(*context_);
    // "Begin Key 2" gives KeyType 2, and the key is filed in the class under the text "2".
    key->KeyType = Conversions::CLng(NameFrom(11));
    ReadBody("End Key ",
             {ColumnBlocks(
                 {"Begin KeyColumns", "End KeyColumns", "Begin KeyColumn ", "End KeyColumn "},
                 BlockFields::KeyColumn(),
                 [&key](const auto& column) { key->MOXColumns()->AddExisting(column, column->ColumnName); })},
             KeyLines(BlockFields::Key(), *key));
    class_->MOXKeys()->AddExisting(key, std::to_string(key->KeyType));
}

void ClassSectionReader::ReadRelationship() {
    auto relationship = std::make_shared<MOXRelationship>(*context_);
    // "Begin Relationship " is 19 characters long, so the name starts at position 20.
    relationship->KeyName = NameFrom(20);
    ReadBody("End Relationship ",
             {ColumnBlocks({"Begin RelationshipColumns", "End RelationshipColumns",
                            "Begin RelationshipColumn ", "End RelationshipColumn "},
                           BlockFields::RelationshipColumn(),
                           [&relationship](const auto& column) {
                               relationship->Columns()->AddExisting(column, column->ColumnName);
                           })},
             KeyLines(BlockFields::Relationship(), *relationship));
    class_->MOXRelationships()->AddExisting(relationship, relationship->KeyName);
}

// A list of column blocks. A column's name comes from its "ColumnName"
// line, not from its block lines.
ClassSectionReader::Child
ClassSectionReader::ColumnBlocks(const ColumnBlockLines& lines,
                                 const std::vector<KeyField<MOXColumn>>& fields,
                                 const std::function<void(const std::shared_ptr<MOXColumn>&)>& add) {
    // readColumn runs while the column's opening line is current, and ReadBody steps past that
    // line. The column is added only after its closing line, once its ColumnName key line has been
    // read.
    const auto readColumn = [this, lines, &fields, add] {
        auto column = std::make_shared<MOXColumn>();
        ReadBody(lines.Closing, {}, KeyLines(fields, *column));
        add(column);
    };
    // The returned child matches the list's opening line. Inside the list only column blocks may
    // open, and other lines are skipped because no readKeyLine is given.
    return {lines.ListOpening, [this, lines, readColumn] {
                ReadBody(lines.ListClosing, {{lines.Opening, readColumn}}, {});
            }};
}

void ClassSectionReader::ReadProperty() {
    auto property = std::make_shared<MOXProperty>();
    // "Begin Property " is 15 characters long, hence position 16.
    property->PropertyName = NameFrom(16);
    ReadBody("End Property", {{"Begin Lookup Field", [&] { ReadLookupField(*property); }}},
             KeyLines(BlockFields::Property(), *property));
    // A property whose name the member registry refuses is still read through its closing line,
    // but it is left out of the property list.
    if (RegisterMember(property->PropertyName)) {
        class_->MOXProperties()->AddExisting(property, property->PropertyName);
    }
}

// A lookup field counts only when its property has a lookup table by now.
void ClassSectionReader::ReadLookupField(MOXProperty& property) {
    MOXLookupField field;
    ReadBody("End Lookup Field", {}, KeyLines(BlockFields::LookupField(), field));
    // LookupTable is set by a key line that came before the lookup block; a field met while it is
    // still empty is read and then dropped.
    if (!property.LookupTable.empty()) {
        // Unlike a property, the field is added whatever the registry answers.
        RegisterMember(field.PropertyName);
        property.MOXLookupFields()->Add(field.FieldName, field.FieldDataType, field.PropertyName,
                                        field.PropertyName);
    }
}

// A stored-procedure method without its procedure could never be saved.
void ClassSectionReader::ReadMethod() {
    auto method = std::make_shared<MOXMethod>();
    method->MethodName = NameFrom(14);
    ReadBody("End Method ",
             {{"Begin StoredProcedure", [&] { ReadStoredProcedure(*method); }},
              {"Begin Arguments",
               [&] {
                   // Arguments are filed under their VariableName, the last value passed.
                   ReadArgumentList([&method](const MOXParameter& a) {
                       method->Arguments()->Add(a.ColumnName, a.Index, a.ByValIndicator, a.VariableName,
                                                a.ParameterDataType, a.OptionalIndicator, a.DefaultValue,
                                                a.IsArray, a.VariableName);
                   });
               }}},
             KeyLines(BlockFields::Method(), *method));
    // This is checked after the closing line because key lines and the procedure block may come in
    // any order.
    if (method->MethodIsSP && !method->StoredProcedure) {
        Damaged("the method " + Quoted(method->MethodName) + ", which ends in " +
                LineNumber(section_->Number()) +
                ", calls a stored procedure but has no \"Begin StoredProcedure\" block.");
    }
    if (RegisterMember(method->MethodName)) {
        class_->MOXMethods()->AddExisting(method, method->MethodName);
    }
}

// A parameter whose name the procedure already holds is left out.
void ClassSectionReader::ReadStoredProcedure(MOXMethod& method) {
    auto procedure = std::make_shared<SP>();
    const auto readParameter = [this, &procedure] {
        auto parameter = std::make_shared<SPParameter>();
        ReadBody("End SPParameter ", {}, KeyLines(BlockFields::StoredProcedureParameter(), *parameter));
        // Parameters are filed under their ParameterName key line, not under the name on their
        // block line.
        procedure->SPParameters()->AddExisting(parameter, parameter->ParameterName);
    };
    ReadBody("End StoredProcedure",
             {{"Begin SPParameters",
               [&] {
                   ReadBody("End SPParameters", {{"Begin SPParameter ", readParameter}}, {});
               }}},
             KeyLines(BlockFields::StoredProcedure(), *procedure));
    // The procedure is attached only once its block is complete; a second block in the same method
    // replaces the first.
    method.StoredProcedure = procedure;
}

void ClassSectionReader::ReadArgumentList(const std::function<void(const MOXParameter&)>& add) {
    // Each argument is read into a fresh local and handed to add, which passes its values into the
    // owner's list.
    const auto readArgument = [this, &add] {
        MOXParameter argument;
        ReadBody("End Argument ", {}, KeyLines(BlockFields::Argument(), argument));
        add(argument);
    };
    ReadBody("End Arguments", {{"Begin Argument ", readArgument}}, {});
}

// An event parameter's column name is never read: the list has none.
void ClassSectionReader::ReadEvent() {
    auto event = std::make_shared<moxEvent>();
    event->EventName = NameFrom(13);
    ReadBody("End Event ",
             {{"Begin Arguments",
               [&] {
                   // Event parameters use the same argument blocks, but their ColumnName is not
                   // passed on.
                   ReadArgumentList([&event](const MOXParameter& p) {
                       event->MOXEventParameters()->Add(p.Index, p.ByValIndicator, p.VariableName,
                                                        p.ParameterDataType, p.OptionalIndicator,
                                                        p.DefaultValue, p.IsArray, p.VariableName);
                   });
               }}},
             KeyLines(BlockFields::Event(), *event));
    // As with properties, a refused name keeps the event out of the class's event list.
    if (RegisterMember(event->EventName)) {
        class_->MOXEvents()->AddExisting(event, event->EventName);
    }
}

// The class's registry refuses a name it holds, with its box.
bool ClassSectionReader::RegisterMember(const std::string& name) {
    // Add returns null when the registry refuses the name, so true means the name is now held.
    return class_->MOXMembers()->Add(name, name) != nullptr;
}
