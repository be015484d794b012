/*
 * Writes the VB property procedures of one class. First come each property's procedures (built-in,
 * value and lookup), then a Get/Set pair for each child collection, then a Friend Let for each key
 * copy. WriteClassProperties drives one ClassPropertiesWriter through these passes in that order,
 * into one outputs list. The writer caches the Boolean prefix used by the flag members such as
 * Modified and Deleted. It also keeps a flag so that the class's default-member attribute is
 * written at most once.
 */
#include "AsciiCase.h"
#include "CodeGeneration.h"
#include "CodeLines.h"
#include "Globals.h"
#include "JOVClass.h"
#include "JOVClasses.h"
#include "MOXProject.h"
#include "names/GeneratedText.h"

namespace {

// A format string inside its generated string literal.
std::string FormatText(const std::string& format) {
    return VbLiteralText(format, "The format string");
}

constexpr const char* PropertyIcon = "Property";

// Writes the property procedures of one class; one writer per call, since the
// default attribute is written once per class.
class ClassPropertiesWriter {
public:
    // flagPrefix_ is worked out once, with VariablePrefix's default ModuleLevel. It must give the
    // same names as the Boolean members declared for the class.
    ClassPropertiesWriter(const CodeGeneration& generator, const JOVClass& Class, MOXOutputs& outputs)
        : generator_(generator), class_(Class), lines_(outputs),
          flagPrefix_(generator.VariablePrefix("Boolean")) {}

    void WriteProperty(const MOXProperty& property) {
        // Built-in properties get only their fixed procedures, whatever their other settings.
        if (property.PlusProperty) {
            WriteBuiltIn(property.PropertyName);
            return;
        }
        // An added property always gets a writable procedure: a public one when PropertyLetSet is
        // set, otherwise a Friend one. Lookup fields are written even when the property itself is
        // not added.
        if (property.AddToClass) {
            if (property.PropertyGet) {
                WriteGet(property);
            }
            if (property.PropertyLetSet) {
                WritePublicWritable(property);
            } else {
                WriteFriendWritable(property);
            }
        }
        for (const auto& lookup : *property.MOXLookupFields()) {
            WriteLookup(property, *lookup);
        }
    }

    void WriteChildCollection(const JOVClass& child) {
        const std::string& collection = child.CollectionName;
        const std::string member = generator_.ChildCollectionMemberName(child);
        lines_.Header("Public Property Get " + collection + "() as " + collection, PropertyIcon);
        // The collection is created on its first Get, so it is never Nothing when read. Set
        // replaces it outright.
        lines_.Body(1, "If " + member + " Is Nothing Then");
        lines_.Body(2, "Set " + member + " = New " + collection);
        lines_.Body(1, "End If");
        lines_.Body(1, "Set " + collection + " = " + member);
        lines_.Closing("End Property");
        lines_.Header("Public Property Set " + collection + "(vData as " + collection + ")", PropertyIcon);
        lines_.Body(1, "Set " + member + " = vData");
        lines_.Closing("End Property");
    }

    void WriteKeySetter(const MOXProperty& property) {
        const std::string keyCopy = generator_.KeyCopyPrefix + property.PropertyName;
        lines_.Header("Friend Property Let " + generator_.KeySetterPrefix + property.PropertyName +
                          "(ByVal vData as " + CodeGeneration::TypeOrVariant(property.DataType) + ")",
                      PropertyIcon);
        // An empty type is declared Variant and assigned with Set; a typed key copy is assigned
        // plainly.
        lines_.Body(1, (property.DataType.empty() ? "Set " : "") + keyCopy + " = vData");
        lines_.Closing("End Property");
    }

private:
    // Both checks take a null Item as meaning the name is absent from the class.
    bool HasProperty(const std::string& name) const { return class_.MOXProperties()->Item(name) != nullptr; }
    bool HasEvent(const std::string& name) const { return class_.MOXEvents()->Item(name) != nullptr; }

    // A procedure header of a property of the class, with the class's one
    // default attribute after the first header of its first default property.
    void Head(const MOXProperty& property, const std::string& text) {
        lines_.Header(text, PropertyIcon);
        // For example, a default property with both Get and Let gets the attribute only after the
        // Get header, and a second default property gets none.
        if (property.DefaultProperty && !defaultAttributeWritten_) {
            lines_.Hidden("Attribute " + property.PropertyName + ".VB_UserMemId = 0");
            defaultAttributeWritten_ = true;
        }
    }

    void WriteBuiltIn(const std::string& name) {
        // Names other than these four write nothing.
        if (name == "Document") {
            const std::string member = generator_.DocumentMemberName();
            lines_.Header("Public Property Get Document() as DOMDocument", PropertyIcon);
            lines_.Body(1, "Set Document = " + member);
            lines_.Closing("End Property");
            lines_.Header("Public Property Set Document(ByVal vData as DOMDocument)", PropertyIcon);
            lines_.Body(1, "Set " + member + " = vData");
            lines_.Closing("End Property");
        } else if (name == "Modified") {
            WriteBooleanGet("Modified", "Modified = ");
            WriteBooleanLetStart("Modified");
            lines_.Closing("End Property");
        } else if (name == "Deleted") {
            WriteBooleanGet("Deleted", "Deleted = ");
            // The flag is set first. RecordMarkedForDeletion is raised only when the value is
            // True, then Modified is set and IsModified raised, each only if the class has it.
            WriteBooleanLetStart("Deleted");
            if (HasEvent("RecordMarkedForDeletion")) {
                lines_.Body(1, "If vData = True then RaiseEvent RecordMarkedForDeletion(Me)");
            }
            if (HasProperty("Modified")) {
                lines_.Body(1, flagPrefix_ + "Modified = True");
            }
            if (HasEvent("IsModified")) {
                lines_.Body(1, "RaiseEvent IsModified(Me)");
            }
            lines_.Closing("End Property");
        } else if (name == "FormatProperties") {
            WriteBooleanGet("FormatProperties", "FormatProperties= ");
            WriteBooleanLetStart("FormatProperties");
            lines_.Closing("End Property");
        }
    }

    void WriteBooleanGet(const std::string& name, const std::string& assignment) {
        lines_.Header("Public Property Get " + name + "() as Boolean", PropertyIcon);
        lines_.Body(1, assignment + flagPrefix_ + name);
        lines_.Closing("End Property");
    }

    void WriteBooleanLetStart(const std::string& name) {
        lines_.Header("Public Property Let " + name + "(ByVal vData as Boolean)", PropertyIcon);
        lines_.Body(1, flagPrefix_ + name + " = vData");
    }

    // The comparison ignores case, unlike the exact "String" comparison in WriteValueLet.
    static bool IsVariantName(const std::string& type) { return AsciiCase::ToUpper(type) == "VARIANT"; }

    void WriteGet(const MOXProperty& property) {
        const std::string& name = property.PropertyName;
        const std::string& type = property.DataType;
        const std::string member = generator_.PropertyMemberName(property);
        Head(property,
             property.Scope + " Property Get " + name + "() as " + CodeGeneration::TypeOrVariant(type));
        // An empty or Variant type may hold an object at run time, so the generated Get chooses
        // Set or plain assignment by IsObject. Object types always use Set, and formatting applies
        // only to the remaining value types.
        if (type.empty() || IsVariantName(type)) {
            lines_.Body(1, "IF IsObject(" + member + ") Then");
            lines_.Body(2, "Set " + name + " = " + member);
            lines_.Body(1, "Else");
            lines_.Body(2, name + " = " + member);
            lines_.Body(1, "End If");
        } else if (CodeGeneration::IsObjectTypeName(type)) {
            lines_.Body(1, "Set " + name + " = " + member);
        } else if (property.FormatOnGet) {
            const std::string formatted = Globals::RestoreQuotes(
                name + " = Format(" + member + ", `" + FormatText(property.FormatStringOnGet) + "`)");
            WriteFormatted(formatted, name + " = " + member);
        } else {
            lines_.Body(1, name + " = " + member);
        }
        lines_.Closing("End Property");
    }

    // A formatting line, switched by FormatProperties when the class has it.
    void WriteFormatted(const std::string& formatted, const std::string& plain) {
        // Without a FormatProperties property the formatting is unconditional.
        if (!HasProperty("FormatProperties")) {
            lines_.Body(1, formatted);
            return;
        }
        lines_.Body(1, Globals::RestoreQuotes("If " + flagPrefix_ + "FormatProperties Then"));
        lines_.Body(2, formatted);
        // An empty plain line leaves out the Else branch; the Let passes "" because unformatted
        // data needs no step.
        if (!plain.empty()) {
            lines_.Body(1, "Else");
            lines_.Body(2, plain);
        }
        lines_.Body(1, "End If");
    }

    void WritePublicWritable(const MOXProperty& property) {
        const std::string& type = property.DataType;
        // An empty type gets both Set and Let only when it also has a Get; otherwise it goes on to
        // the type checks below.
        if (IsVariantName(type) || (type.empty() && property.PropertyGet)) {
            WritePublicProcedure(property, "Set", "Set ");
            WritePublicProcedure(property, "Let", "");
        } else if (CodeGeneration::IsObjectTypeName(type)) {
            WritePublicProcedure(property, "Set", "Set ");
        } else {
            WriteValueLet(property);
        }
    }

    // A public Set or Let that only assigns and notes the change. An empty
    // type is declared Variant, in the Let too, so that the Let agrees with
    // the Variant Get and Set of the same property.
    void WritePublicProcedure(const MOXProperty& property, const std::string& kind,
                              const std::string& assign) {
        Head(property, property.Scope + " Property " + kind + " " + property.PropertyName +
                           "(ByVal vData as " + CodeGeneration::TypeOrVariant(property.DataType) + ")");
        lines_.Body(1, assign + generator_.PropertyMemberName(property) + " = vData");
        WriteChangeLines(property);
        lines_.Closing("End Property");
    }

    void WriteValueLet(const MOXProperty& property) {
        const std::string& name = property.PropertyName;
        Head(property,
             property.Scope + " Property Let " + name + "(ByVal vData as " + property.DataType + ")");
        // The steps run in order: format, truncate, store, then note the change, so truncation
        // applies to the already formatted value.
        if (property.FormatOnLet) {
            WriteFormatted(Globals::RestoreQuotes("vData = Format(vData, `" +
                                                  FormatText(property.FormatStringOnLet) + "`)"),
                           "");
        }
        // For example, a MaxLength of 50 writes "If Len(vData) > 50 Then" and "vData =
        // Left$(vData, 50)".
        if (property.DataType == "String" && property.EnforceMaxLength) {
            const std::string maximum = std::to_string(property.MaxLength);
            lines_.Body(1, "If Len(vData) > " + maximum + " Then ");
            lines_.Body(2, "vData = Left$(vData, " + maximum + ")");
            // The message box is left out for web-compatible projects even when truncation
            // messages are asked for.
            if (property.DisplayTruncationMessage && !generator_.Project().MakeWebCompatible) {
                lines_.Body(2, Globals::RestoreQuotes("Msgbox `The maximum length of '" +
                                                      VbLiteralText(name) + "' is " + maximum +
                                                      " characters. The data has been truncated to fit.`"));
            }
            lines_.Body(1, "End If");
        }
        lines_.Body(1, generator_.PropertyMemberName(property) + " = vData");
        WriteChangeLines(property);
        lines_.Closing("End Property");
    }

    void WriteChangeLines(const MOXProperty& property) {
        // These lines match the members declared for the class: the Modified flag only if the
        // class has that property, and the change flag only when the project tracks changes.
        if (HasProperty("Modified")) {
            lines_.Body(1, flagPrefix_ + "Modified = True");
        }
        if (generator_.Project().TrackPropertyChanges) {
            lines_.Body(1, generator_.ChangeFlagName(property.PropertyName) + " = True");
        }
        if (HasEvent("IsModified")) {
            lines_.Body(1, "RaiseEvent IsModified(Me)");
        }
    }

    void WriteFriendWritable(const MOXProperty& property) {
        const std::string& name = property.PropertyName;
        const std::string member = generator_.PropertyMemberName(property);
        const std::string declared =
            "(ByVal vData as " + CodeGeneration::TypeOrVariant(property.DataType) + ")";
        // An object-typed Friend Set only stores the value. A value-typed Friend Let also sets
        // Modified, but never the change flag or IsModified.
        if (CodeGeneration::IsObjectTypeName(property.DataType)) {
            Head(property, "Friend Property Set " + name + declared);
            lines_.Body(1, "Set " + member + " = vData");
        } else {
            Head(property, "Friend Property Let " + name + declared);
            lines_.Body(1, member + " = vData");
            if (HasProperty("Modified")) {
                lines_.Body(1, flagPrefix_ + "Modified = True");
            }
        }
        lines_.Closing("End Property");
    }

    // Typed or Variant by the owning property's type. With an untyped owner
    // the value is assigned with Set, except into a member of a value type,
    // which Set cannot be used on.
    void WriteLookup(const MOXProperty& owner, const MOXLookupField& lookup) {
        const std::string& name = lookup.PropertyName;
        const std::string member = generator_.LookupMemberName(lookup);
        // For example, an owner typed "Long" with a lookup field of "String" gives a String Get
        // and Let. An untyped owner makes both Variant, with Set only for object field types.
        const bool typed = !owner.DataType.empty();
        const std::string type = typed ? CodeGeneration::TypeOrVariant(lookup.FieldDataType) : "Variant";
        lines_.Header("Public Property Get " + name + "() as " + type, PropertyIcon);
        lines_.Body(1, name + "=" + member);
        lines_.Closing("End Property");
        lines_.Header("Friend Property Let " + name + "(ByVal vData as " + type + ")", PropertyIcon);
        const bool useSet = !typed && CodeGeneration::IsObjectTypeName(lookup.FieldDataType);
        lines_.Body(1, (useSet ? "Set " : "") + member + " = vData");
        lines_.Closing("End Property");
    }

    const CodeGeneration& generator_;
    const JOVClass& class_;
    // lines_ writes into the outputs passed to the constructor, so those outputs must outlive the
    // writer.
    CodeLines lines_;
    const std::string flagPrefix_;
    // This flag makes the default-attribute rule one per writer, which is why each class needs its
    // own writer.
    bool defaultAttributeWritten_ = false;
};

} // namespace

MOXOutputs CodeGeneration::WriteClassProperties(const JOVClass& Class, const JOVClasses& Classes) const {
    MOXOutputs outputs = NewOutputs();
    // One writer for the whole class, so the default attribute is written once across all its
    // properties.
    ClassPropertiesWriter writer(*this, Class, outputs);
    for (const auto& property : *Class.MOXProperties()) {
        writer.WriteProperty(*property);
    }
    // ChildClasses and KeyCopyProperties are also used by WriteClassDeclarations, so these
    // procedures match the members declared there.
    for (const auto& child : ChildClasses(Class, Classes)) {
        writer.WriteChildCollection(*child);
    }
    for (const auto& property : KeyCopyProperties(Class)) {
        writer.WriteKeySetter(*property);
    }
    return outputs;
}
