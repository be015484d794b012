#pragma once

#include "CodeGeneration.h"
#include "CodeLines.h"
#include "JOVClass.h"
#include "JOVClasses.h"

#include <memory>
#include <string>
#include <vector>

// What the Component Services forms of Add, Update and StoreReturnValues
// share: the generated lines that build one modification directive for a
// whole object tree through xmlAssist, and those that read the executor's
// reply back into the objects.
//
// Modification keys: the top-level object's element is named after its
// class; a child object's element is ParentModificationKey &
// ChildModificationKey, where ChildModificationKey is the child's class name
// and its position from 0 in its collection, and ParentModificationKey is the
// parent's own ChildModificationKey (the class name for a top-level parent).
// FullModificationKey, the parent's element name, names the parent in the
// child's propagations.
//
// A property not added to the class has no member variable: none of these
// lines names it.

// How propagation elements are numbered: Add reuses a name when no parent
// field was found for a column; Update counts every relationship column, so
// such a column leaves a gap.
enum class PropagationNumbering { ReuseUnmatched, ByColumn };

class DirectiveLines {
public:
    DirectiveLines(const CodeGeneration& generator, CodeLines& lines, const JOVClass& Class,
                   const JOVClasses& Classes);

    bool TopLevel() const { return topLevel_; }
    const std::vector<std::shared_ptr<JOVClass>>& Children() const { return children_; }

    // The properties in the class with FieldIsIdentityCol, in model order.
    std::vector<std::shared_ptr<MOXProperty>> IdentityProperties() const;
    // The class's relationships to its parent's table, in list order.
    const std::vector<std::shared_ptr<MOXRelationship>>& ParentRelationships() const {
        return parentRelationships_;
    }
    // Whether a property maps a column of a relationship to the parent.
    bool IsRelationshipColumn(const MOXProperty& Property) const;
    // Whether a property can go into the directive: it is in the class and
    // has a field.
    static bool HasField(const MOXProperty& Property);
    // Whether the class has the built-in method of that name (exact
    // comparison), which the dispatcher writes.
    static bool HasBuiltInMethod(const JOVClass& Class, const std::string& MethodName);

    // A new document for a top-level object.
    void WriteNewDocument() const;
    // A child method's header: Friend when the project hides the children's
    // methods, else Public, with the three modification keys.
    std::string ChildHeader(const std::string& Method) const;

    // "Dim Count as Long" when some child class has a Deleted property and
    // WithCount is set, one "Dim q<Child>" per child class and "Dim
    // KeyCounter as Long" when there is one.
    void WriteDeclarations(bool WithCount) const;

    // The root JOVCP with CON, OP and the log attributes, and its Mods.
    // Add writes OP a second time after the log attributes.
    void WriteRoot(const std::string& Operation, bool OperationTwice) const;
    // The line that appends this object's modification to Mods, and the lines
    // of its attributes Table and TableHasID.
    void WriteModificationElement() const;
    void WriteTableAttribute() const;
    void WriteTableHasIDAttribute() const;
    // One field element with its column and value; conditional under the
    // property's change flag.
    void WriteFieldLine(int Levels, const MOXProperty& Property, bool Conditional) const;
    // For an identity property, the line that marks the field element just
    // written as the identity column, under the same condition as that
    // element: otherwise it would mark whichever element came before.
    void WriteIdentityLine(int Levels, const MOXProperty& Property, bool Conditional) const;
    // Whether a sent field goes under its change flag: when the project
    // tracks changes and the property is no relationship column.
    bool SentUnderChangeFlag(const MOXProperty& Property) const;
    // A field line for a writable property or a relationship column, under
    // the change flag as SentUnderChangeFlag says.
    void WriteSentFieldLine(int Levels, const MOXProperty& Property) const;
    // The Propogations element of a child's modification and one propagation
    // per column of a relationship to the parent, naming the field to copy.
    void WritePropagations(PropagationNumbering Numbering) const;

    // For each child class, the loop that calls Method of every child object
    // with the modification keys, counting the objects from 0.
    // With OnlyChildrenWithIt, a child class without that built-in method is
    // not called: the call would not compile.
    void WriteChildCalls(const std::string& Method, bool OnlyChildrenWithIt = false) const;
    // The same loops calling StoreReturnValues, with the keys under which
    // the children's rows were sent.
    // With OnlyChildrenWithAdd, only the children that Add sent.
    void WriteStoreReturnValuesCalls(bool OnlyChildrenWithAdd = false) const;

    // The copy of the directive in Directives.xml; only with the debug switch.
    void WriteDebugSave() const;
    // Sends the directive, raises error 1000 on a reply that is no result
    // document, loads the reply and finds this object's element in it.
    void WriteExecution() const;
    // For Each RetField with one Case per property that copies the returned
    // value into the property's member.
    void WriteReturnedValues(int Levels, const std::vector<std::shared_ptr<MOXProperty>>& Properties) const;
    // push<Prop>=<member> for each key-copy property in the class.
    void WriteKeyCopies(int Levels) const;
    // The removal loops below, for the class's children.
    void WriteRemovalLoops() const;

    // A body line whose backticks become double quotes.
    void Quoted(int Levels, const std::string& Text) const;

private:
    // A one-line If under the property's change flag.
    std::string ConditionalLine(const MOXProperty& Property, const std::string& Line) const;
    // The first property of the parent's table that maps the join column and
    // is in its class; null when none does.
    std::shared_ptr<MOXProperty> ParentProperty(const MOXRelationship& Relationship,
                                                const MOXColumn& Column) const;
    const CodeGeneration& generator_;
    CodeLines& lines_;
    const JOVClass& class_;
    const JOVClasses& classes_;
    const std::vector<std::shared_ptr<JOVClass>> children_;
    // Only these carry the parent's key into the child's fields.
    const std::vector<std::shared_ptr<MOXRelationship>> parentRelationships_;
    const bool topLevel_;
};

// Takes the children flagged Deleted out of their collections, one loop per
// child class with a Deleted property, labelled BeginAgain1, 2, ...; both
// forms of Update end with them.
void WriteRemovalLoops(const CodeGeneration& Generator, CodeLines& Lines,
                       const std::vector<std::shared_ptr<JOVClass>>& Children);
