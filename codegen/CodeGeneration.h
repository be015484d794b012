#pragma once

#include "CodeLines.h"
#include "MOXOutputs.h"
#include "ModelEvent.h"
#include "ProgramContext.h"
#include "names/SqlNameRule.h"
#include "run/CompileSettings.h"
#include "run/FileHandling.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ClassIndex;
class JOVClass;
class JOVClasses;
class MOXMethod;
class MOXProject;
class MOXProperty;
class MOXRelationship;
struct MOXLookupField;
class SP;

// The language's error 91 for an object a writer needs that is not there.
[[noreturn]] void RaiseObjectNotSet(const std::string& Source);

// Appends the sentence to the warnings, after a line break when they hold
// text already, so that it does not run into the sentence before it.
void AppendWarningSentence(std::string& Warnings, const std::string& Sentence);

// Whether a generated procedure is a Function or a Sub.
enum class ProcedureKind { Function, Sub };

// Which direct form writes the row: Add's insert or Update's store.
enum class DirectStore { Add, Update };

// What the standard frame of a generated data method is made of; the writer
// of each method fills it in.
struct MethodFrame {
    std::string Header; // the procedure's opening line
    std::string Label;  // the error label is "err" + Label
    std::string Method; // the routine name given to ErrorMessage
    ProcedureKind Kind = ProcedureKind::Function;
    std::string Icon = "PlusMethod";
    bool BlankLineBeforeHandler = true; // the empty line before the error label
};

// The generator: writes the generated component's source as lists of lines.
// It reads the open project through the program context at every call.
class CodeGeneration {
public:
    explicit CodeGeneration(ProgramContext& context);

    // Name prefixes of key copies and key setters, fixed at creation.
    const std::string KeyCopyPrefix = "push";
    const std::string KeySetterPrefix = "Save";

    // The run's warnings: emptied when a run starts, appended to by the
    // writers, shared by the run and the preview.
    std::string RunWarnings;
    // Appends a sentence of this system's own on a line of its own.
    void AddRunWarning(const std::string& Sentence);
    // Appends one of the designed sentences as it is, after a line break only
    // when a sentence of this system's own came last.
    void AddDesignedRunWarning(const std::string& Sentence);
    // The warnings as an unattended run writes them to standard error: one
    // message a line, its line breaks as line feeds, and the designed
    // sentences that RunWarnings joins to the text before them on lines of
    // their own.
    std::string RunWarningLines() const;

    ProgramContext& Context() const { return *context_; }
    // The open project; a writer called without one is a caller's error.
    const MOXProject& Project() const;

    // A new, empty list of generated lines in the run's colours.
    MOXOutputs NewOutputs() const { return MOXOutputs(context_->Colours); }

    // Writer helpers shared by every writer.
    std::string VariablePrefix(const std::string& VariableType, bool ModuleLevel = true) const;
    // The project's prefix of each type that has one of its own, by type
    // name; any other type takes PrefixOther.
    using TypePrefixList = std::array<std::pair<std::string_view, const std::string*>, 12>;
    static TypePrefixList TypePrefixes(const MOXProject& Project);
    static std::string DefaultValueLiteral(const std::string& DataType);
    static bool IsObjectTypeName(const std::string& TypeName);
    static std::string PropertyNameForField(const std::string& FieldName, const JOVClass& Class);
    // Appends an over-long line as continuation lines. A line too long to
    // split is left out, said in a box and in RunWarnings with ClassName and,
    // when given, the method that holds the line.
    void SplitLongLine(const std::string& LineText, MOXOutputs& Outputs, bool Bold, OleColor ForeColor,
                       const std::string& Icon, const std::string& ClassName,
                       const std::string& MethodName = {});
    // The member variable that holds a generated class's document; every
    // writer that names it uses this one name.
    std::string DocumentMemberName() const;

    // How the SQL of the open project's data source writes names, from the
    // product its connection string reaches.
    const SqlNameRule& NameRule() const;
    // A table or procedure name ("schema.name" allowed), and a field, column
    // or alias name, as SQL text inside a generated string literal; raises
    // NameRefused for a name that cannot be written.
    std::string SqlTableText(const std::string& Name) const;
    std::string SqlColumnText(const std::string& Name) const;
    // Whether the rule quotes the field or column name.
    bool QuotesName(const std::string& Name) const;
    // Every read or write of a field of the open row: Shorthand followed by
    // the name ("!" inside "With adoRS"), or, for a name with a full stop or
    // one that the rule quotes, adoRS(`<Field>`) with its plain name in the
    // string literal. The backticks stand for the generated double quotes.
    std::string RecordsetField(const std::string& FieldName, const std::string& Shorthand = "!") const;
    // Whether a name was quoted in square brackets that stood in for a quote
    // the run could not know; cleared when a run starts.
    bool QuotedUnderAssumedBrackets() const { return assumedQuoteUsed_; }
    // Raises NameRefused, naming the class or the project, the place and the
    // value, when a name of the project or its classes cannot be written into
    // generated code: a SQL name the quote cannot carry, a text with a line
    // break, a name, type or prefix that is not one of the generated
    // language, or a column of a relationship to the parent that no property
    // holds. Called before a run writes, it finds the name rule afresh and
    // clears QuotedUnderAssumedBrackets.
    void CheckNamesCanBeWritten(const JOVClasses& Classes) const;
    // The same for the project's own names, and for one class of the list.
    void CheckProjectCanBeWritten() const;
    void CheckClassCanBeWritten(const JOVClass& Class, const JOVClasses& Classes) const;

    // Names of the members of a generated class.
    std::string PropertyMemberName(const MOXProperty& Property) const;
    std::string LookupMemberName(const MOXLookupField& Lookup) const;
    std::string ChangeFlagName(const std::string& PropertyName) const;
    std::string ChildCollectionMemberName(const JOVClass& Child) const;

    // The type a declaration names: the model's type name, Variant for none.
    static std::string TypeOrVariant(const std::string& DataType);

    // The classes of the list whose ParentClassName is the class's ClassName
    // (exact comparison) and that have a collection name, in list order; from
    // the run's index while a ClassIndexScope for the list lives. A parent
    // holds its children in their collection, so a child without one is not
    // held (declaring it would not compile).
    std::vector<std::shared_ptr<JOVClass>> ChildClasses(const JOVClass& Class,
                                                        const JOVClasses& Classes) const;
    bool HasChildClasses(const JOVClass& Class, const JOVClasses& Classes) const;
    // The child's relationships that join it to its parent's table, in list
    // order: only these carry the parent's key, not those to lookup tables.
    static std::vector<std::shared_ptr<MOXRelationship>> ParentRelationships(const JOVClass& Child,
                                                                             const JOVClass& Parent);
    // The same with the parent found in the list by name (the first class in
    // list order whose ClassName is the child's ParentClassName, exact
    // comparison), from the run's index while a ClassIndexScope for the list
    // lives; none without a parent.
    std::vector<std::shared_ptr<MOXRelationship>> ParentRelationships(const JOVClass& Child,
                                                                      const JOVClasses& Classes) const;
    // That parent itself; none for a top-level class or one whose parent is
    // not in the list.
    const JOVClass* ParentClass(const JOVClass& Child, const JOVClasses& Classes) const;
    static bool HasCollectionName(const JOVClass& Class);

    // While it lives, ChildClasses and ParentRelationships answer for the list
    // from an index built once, instead of scanning the list for every class.
    class ClassIndexScope {
    public:
        ClassIndexScope(CodeGeneration& generator, const JOVClasses& Classes);
        ~ClassIndexScope();
        ClassIndexScope(const ClassIndexScope&) = delete;
        ClassIndexScope& operator=(const ClassIndexScope&) = delete;

    private:
        CodeGeneration& generator_;
        std::unique_ptr<const ClassIndex> index_;
        const ClassIndex* previous_;
    };
    // The properties that keep a key copy: with RetrieveByPrimaryKey, for
    // every column of every primary key, each property that maps the column
    // (exact comparison); none without RetrieveByPrimaryKey.
    static std::vector<std::shared_ptr<MOXProperty>> KeyCopyProperties(const JOVClass& Class);
    // Every line that sets a key copy or a key setter: Target=Value, with SET
    // for an object type other than Variant.
    static std::string KeyCopyLine(const MOXProperty& Property, const std::string& Target,
                                   const std::string& Value);
    // push<Property>=<member> for each key-copy property that is in the class;
    // written once the row's key is final (after an identity read-back).
    void WriteKeyCopies(CodeLines& Lines, const JOVClass& Class, int Levels) const;
    // A type whose values are assigned with Set: an object type other than
    // Variant (no type is Variant).
    static bool IsObjectReferenceType(const std::string& DataType);

    // The two project tests that choose a method's Component Services form.
    bool WriteTest() const;
    bool ReadTest() const;

    // The standard frame of a generated data method, in four pieces that a
    // writer calls around its own lines: the header and the error trap; the
    // start of the timing; the end of the timing; the exit, the error handler
    // and the closing line. The timing lines come only with the debug switch.
    void BeginMethodFrame(MOXOutputs& Outputs, const MethodFrame& Frame) const;
    void WriteStartTiming(MOXOutputs& Outputs, int Levels = 1) const;
    void WriteEndTiming(MOXOutputs& Outputs, const JOVClass& Class, const MethodFrame& Frame,
                        int Levels = 1) const;
    void EndMethodFrame(MOXOutputs& Outputs, const JOVClass& Class, const MethodFrame& Frame) const;
    // The whole frame around a writer's declaration lines and body lines.
    void WriteMethodFrame(MOXOutputs& Outputs, const JOVClass& Class, const MethodFrame& Frame,
                          const std::function<void(CodeLines&)>& Declarations,
                          const std::function<void(CodeLines&)>& Body) const;

    // The class module's header, declarations and property procedures, and
    // the collection module's header.
    MOXOutputs WriteClassHeader(const JOVClass& Class, const JOVClasses& Classes) const;
    MOXOutputs WriteCollectionHeader(const JOVClass& Class, const JOVClasses& Classes) const;
    MOXOutputs WriteClassDeclarations(const JOVClass& Class, const JOVClasses& Classes) const;
    MOXOutputs WriteClassProperties(const JOVClass& Class, const JOVClasses& Classes) const;

    // The collection module after its header: declarations, properties and
    // methods, which for a child class end with its RetrieveRelated.
    MOXOutputs WriteCollectionDeclarations(const JOVClass& Class, const JOVClasses& Classes) const;
    MOXOutputs WriteCollectionProperties(const JOVClass& Class, const JOVClasses& Classes) const;
    MOXOutputs WriteCollectionMethods(const JOVClass& Class, const JOVClasses& Classes);
    // Appends the RetrieveRelated function of a child class's collection;
    // nothing for a top-level class or one without a table.
    void GenerateRetrieveRelatedMethod(MOXOutputs& Outputs, const JOVClass& Class, const JOVClasses& Classes);
    // RetrieveRelated's arguments: one per column of the relationships to the
    // parent that a property maps. A relationship to a lookup table carries
    // no value the parent could pass.
    std::string GetRelationshipArguments(const JOVClass& Class, const JOVClasses& Classes) const;

    // The SELECT text of the class with its lookup joins, ending in a blank,
    // or empty when the class needs more joins than a query may hold. Leaves
    // in each property and lookup field the name its column comes back under.
    std::string BuildLookupSelect(const JOVClass& Class);

    // The generated function that calls a method's stored procedure, appended
    // to the given list or to a new one.
    // In the Component Services form a parameter whose direction is none of
    // the four is left out, with a sentence in RunWarnings.
    MOXOutputs& SPVBSourceCode(const SP& Procedure, const JOVClass& Class, MOXOutputs& Outputs);
    MOXOutputs SPVBSourceCode(const SP& Procedure, const JOVClass& Class);

    // The Add and Update methods. Add reports a failure while it is written in
    // a box and in red lines and goes on; Update passes errors to its caller.
    // A class without Retrieve, or without a key that finds its stored row,
    // gets a red line in place of Update.
    void WriteAddMethod(MOXOutputs& Outputs, const JOVClass& Class, const JOVClasses& Classes);
    void WriteUpdateMethod(MOXOutputs& Outputs, const JOVClass& Class, const JOVClasses& Classes);
    // The condition that finds the object's stored row, from the Retrieve
    // method's key arguments, with backticks for the generated double quotes;
    // empty when no key finds the row.
    std::string UpdateKeyCondition(const JOVClass& Class, const MOXMethod& Retrieve) const;
    // The lines of the direct forms that copy the members into the open row.
    void WriteDirectAssignments(MOXOutputs& Outputs, const JOVClass& Class, DirectStore Store,
                                int Levels) const;

    // The class module's method section: Class_Initialize, Class_Terminate and
    // one procedure per method of the class. Adds a Clear method to the class
    // when Delete or Retrieve needs one, with a sentence in RunWarnings.
    MOXOutputs WriteClassMethods(const JOVClass& Class, const JOVClasses& Classes);

    // Writers of the built-in methods; each appends its procedure to Outputs.
    void WriteClearMethod(MOXOutputs& Outputs, const JOVClass& Class, const JOVClasses& Classes);
    void WriteRetrieveMethod(MOXOutputs& Outputs, const JOVClass& Class, const JOVClasses& Classes);
    void WriteDeleteMethod(MOXOutputs& Outputs, const JOVClass& Class, const JOVClasses& Classes);
    void WriteRetrieveListMethod(MOXOutputs& Outputs, const JOVClass& Class, const JOVClasses& Classes);
    void WriteCloneMethod(MOXOutputs& Outputs, const JOVClass& Class, const JOVClasses& Classes);
    // Nothing when the class lacks a primary key or an identity property.
    static bool WritesRetrieveIdentity(const JOVClass& Class);
    void WriteRetrieveIdentityMethod(MOXOutputs& Outputs, const JOVClass& Class, const JOVClasses& Classes);
    void WriteRetrieveListToTreeViewMethod(MOXOutputs& Outputs, const JOVClass& Class,
                                           const JOVClasses& Classes);
    // The two procedures of the class xmlAssist.
    void WriteAddAttributeMethod(MOXOutputs& Outputs, const JOVClass& Class, const JOVClasses& Classes);
    void WriteAddElementMethod(MOXOutputs& Outputs, const JOVClass& Class, const JOVClasses& Classes);
    // The procedure with which a child object in the Component Services form
    // copies its returned values out of the executor's reply.
    void WriteStoreReturnValuesMethod(MOXOutputs& Outputs, const JOVClass& Class, const JOVClasses& Classes);
    // The lines of Retrieve that copy the current row into the members; sets
    // each loaded property's FieldReference.
    void WriteLoadFromRecordset(const JOVClass& Class, MOXOutputs& Outputs) const;
    // In place of a method that finds its row by key when neither a key column
    // nor an identity column identifies it: one red line, and the same
    // sentence in RunWarnings.
    void WriteNoUsableKeyWarning(MOXOutputs& Outputs, const JOVClass& Class, const std::string& Method);
    // In place of a method that cannot be written: one red comment line, and
    // the same sentence, with the reason, in RunWarnings.
    void WriteMethodNotWritten(MOXOutputs& Outputs, const JOVClass& Class, const std::string& Method,
                               const std::string& Reason);

    // A generation run: writes the component's files into the folder,
    // treating files that exist by FileHandling (a FileHandlingMode value),
    // then compiles when asked. It reports only through its events, which
    // are raised synchronously.
    void GenerateCode(MOXProject& Project, JOVClasses& Classes, const std::string& OutputFolder,
                      long FileHandling, bool AutoCompile);
    ModelEvent<int, const std::string&> StatusChanged; // CurrentStep, Message
    ModelEvent<const std::string&> OperationAborted;   // Warnings
    ModelEvent<const std::string&> OperationComplete;  // Warnings
    ModelEvent<int> Progress;                          // Percentage
    // Files the last run left as they were because their backup failed with
    // nobody there to answer for it.
    int FilesLeftUnwritten = 0;
    // The file-conflict dialog that file handling 1 asks; the wizard sets it.
    FileConflictResolver* ConflictResolver = nullptr;
    CompileSettings Compile;

    // The header, declaration and property lines of a class module, each
    // followed by CRLF, without the method section.
    std::string GeneratedClassModuleText(const JOVClass& Class) const;

    // The support files of a generation run, each as the lines of its file.
    MOXOutputs GenerateProjectFile(const JOVClasses& Classes) const;
    MOXOutputs GenerateTestProjectFile() const;
    MOXOutputs GenerateTestProjectGroup() const;
    MOXOutputs GenerateTestForm() const;
    MOXOutputs GenerateGlobalsBasFile() const;
    MOXOutputs GenerateWrapperClass(const JOVClasses& Classes) const;

private:
    // Pieces of the method section.
    void WriteClassInitializeAndTerminate(MOXOutputs& Outputs, const JOVClass& Class,
                                          const JOVClasses& Classes) const;
    void WriteBuiltInMethod(MOXOutputs& Outputs, const JOVClass& Class, const JOVClasses& Classes,
                            const MOXMethod& Method);
    // Whether the built-in method as written calls Clear or the
    // ClearPropertyTracking that comes with it.
    bool CallsClear(const JOVClass& Class, const std::string& MethodName) const;
    // Adds Clear for the method to the end of the class's methods when the
    // class has none, unless another member already holds the name; either
    // way RunWarnings says so.
    void EnsureClearMethod(const JOVClass& Class, const std::string& MethodName);
    void WriteUserMethodStub(MOXOutputs& Outputs, const MOXMethod& Method) const;
    // Add and Update as the dispatcher writes them: a child class in the
    // Component Services form gets StoreReturnValues after Add, or after
    // Update when it has no Add.
    void WriteAddAndStoreReturnValues(MOXOutputs& Outputs, const JOVClass& Class, const JOVClasses& Classes);
    void WriteUpdateAndStoreReturnValues(MOXOutputs& Outputs, const JOVClass& Class,
                                         const JOVClasses& Classes);
    // What the parent's Add leaves out of its child lines: a child class
    // without Add, and (direct form) a join column no property of the parent
    // holds; each is named in RunWarnings.
    void WarnOfChildLinesLeftOut(const JOVClass& Class, const JOVClasses& Classes);
    void WriteClearPropertyTracking(MOXOutputs& Outputs, const JOVClass& Class,
                                    const JOVClasses& Classes) const;

    ProgramContext* context_;
    const ClassIndex* classIndex_ = nullptr;
    // The name rule and the connection string it was found for.
    mutable std::optional<SqlNameRule> nameRule_;
    mutable std::string nameRuleConnection_;
    mutable bool assumedQuoteUsed_ = false;
    // Where the last sentence of this system's own ended in RunWarnings.
    std::size_t ownWarningEnd_ = 0;
    // Each designed sentence that RunWarnings joined to the text before it,
    // by where it began; forgotten when RunWarnings is found empty.
    std::vector<std::pair<std::size_t, std::string>> joinedSentences_;
    void ForgetJoinsOfEmptiedWarnings();
};
