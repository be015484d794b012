#include "CodeGeneration.h"
#include "JOVClass.h"
#include "KeyedList.h"
#include "MOXProperties.h"
#include "ModuleHelpers.h"
#include "names/GeneratedText.h"

#include <string_view>

namespace {

// The letters of the lookup tables' aliases, in the order of their joins; the
// class's own table is "a".
constexpr std::string_view JoinLetters = "bcdefghijklmnop";
// One join more than the statement may hold.
constexpr int JoinLimit = 15;

// One column of the statement being built.
struct TrackFields {
    std::string FieldName;
    std::string PropertyName;
    std::string FieldReference;
    std::string FieldAlias;
};

// The columns selected so far, by the name under which each is known;
// a name already held refuses the second column.
using ColumnRegistry = KeyedList<TrackFields>;

void Register(ColumnRegistry& registry, const std::string& key, TrackFields column) {
    registry.TryAppend(std::make_shared<TrackFields>(std::move(column)), key);
}

bool TakesPart(const MOXProperty& property) {
    return !property.FieldName.empty() && property.AddToClass;
}

bool Joins(const MOXProperty& property) {
    return property.AddToClass && property.MOXLookupFields()->Count() > 0;
}

void RemoveTrailingComma(std::string& list) {
    if (!list.empty() && list.back() == ',') {
        list.pop_back();
    }
}

// Builds the statement of one class; one object per build.
class LookupSelectBuilder {
public:
    LookupSelectBuilder(const CodeGeneration& generator, const JOVClass& Class)
        : generator_(generator), class_(Class), properties_(*Class.MOXProperties()) {}

    // Whether the joins stayed within the limit; the text is complete only then.
    bool Build() {
        tables_ = generator_.SqlTableText(class_.TableName) + " a ";
        RegisterOwnColumns();
        for (const auto& property : properties_) {
            if (Joins(*property) && !AddJoin(*property)) {
                return false;
            }
        }
        WriteOwnColumns();
        return true;
    }

    std::string Text() const {
        std::string main = ownColumns_;
        std::string lookups = lookupColumns_;
        if (lookups.empty()) {
            RemoveTrailingComma(main);
        }
        RemoveTrailingComma(lookups);
        return "SELECT " + main + lookups + " FROM " + std::string(joins_, '(') + tables_;
    }

private:
    void RegisterOwnColumns() {
        for (const auto& property : properties_) {
            if (!TakesPart(*property)) {
                continue;
            }
            Register(registry_, property->FieldName,
                     {property->FieldName, property->PropertyName, "a." + Column(property->FieldName), ""});
            property->FieldAlias.clear();
            property->FieldReference = property->FieldName;
        }
    }

    bool AddJoin(const MOXProperty& property) {
        const std::string letter(1, JoinLetters[static_cast<std::size_t>(joins_)]);
        tables_ += (property.LookupUseOuterJoin ? "LEFT JOIN " : "INNER JOIN ") +
                   generator_.SqlTableText(property.LookupTable) + " " + letter + " ON a." +
                   Column(property.FieldReference) + "=" + letter + "." + Column(property.LookupJoinField) +
                   ") ";
        if (++joins_ == JoinLimit) {
            return false;
        }
        for (const auto& lookup : *property.MOXLookupFields()) {
            AddLookupColumn(*lookup, letter);
        }
        return true;
    }

    void AddLookupColumn(MOXLookupField& lookup, const std::string& letter) {
        const std::string& name = lookup.FieldName;
        const std::string reference = letter + "." + Column(name);
        lookup.FieldReference = reference;
        const auto holder = registry_.Find(name);
        if (!holder) {
            Register(registry_, name, {name, lookup.PropertyName, reference, ""});
            lookup.FieldAlias = name;
            lookupColumns_ += reference + ",";
            return;
        }
        // The name is taken: a column of the class's own table gives it up
        // under an alias of its own, a lookup column keeps it.
        if (const auto owner = properties_.Item(holder->PropertyName)) {
            registry_.TryErase(name);
            const std::string ownAlias = "a" + owner->FieldName;
            Register(registry_, Alias(owner->FieldName, ownAlias),
                     {owner->FieldName, owner->PropertyName, "a." + Column(owner->FieldName), ownAlias});
            owner->FieldAlias = ownAlias;
        }
        const std::string alias = letter + name;
        Register(registry_, reference, {name, lookup.PropertyName, reference, alias});
        lookup.FieldAlias = alias;
        lookupColumns_ += reference + " as " + Alias(name, alias) + ",";
    }

    void WriteOwnColumns() {
        for (const auto& property : properties_) {
            if (!property->AddToClass) {
                continue;
            }
            if (!property->FieldAlias.empty()) {
                ownColumns_ += "a." + Column(property->FieldName) + " as " +
                               Alias(property->FieldName, property->FieldAlias) + ",";
            } else if (!property->FieldReference.empty()) {
                ownColumns_ += "a." + Column(property->FieldReference) + ",";
                property->FieldAlias = property->FieldReference;
            }
        }
    }

    std::string Column(const std::string& name) const { return generator_.SqlColumnText(name); }

    // An alias made from a column's name is quoted when that name is, or
    // when the alias itself needs it.
    std::string Alias(const std::string& name, const std::string& alias) const {
        if (generator_.QuotesName(name) && !generator_.QuotesName(alias)) {
            return VbLiteralText(QuotedSqlName(alias, generator_.NameRule()));
        }
        return Column(alias);
    }

    const CodeGeneration& generator_;
    const JOVClass& class_;
    const MOXProperties& properties_;
    ColumnRegistry registry_;
    std::string tables_;
    std::string ownColumns_;
    std::string lookupColumns_;
    int joins_ = 0;
};

} // namespace

std::string CodeGeneration::BuildLookupSelect(const JOVClass& Class) {
    LookupSelectBuilder builder(*this, Class);
    if (builder.Build()) {
        return builder.Text();
    }
    Context().MessageBox({.Text =
                              "Unable to construct query. There are too many joins for SQL To handle. Please "
                              "remove some Lookup fields from this class.",
                          .Title = "Join Limit Exceeded",
                          .Icon = MsgIcon::Critical});
    AddRunWarning("The class " + Class.ClassName +
                  " needs more lookup joins than the 14 a query may hold; its SQL text has been left empty.");
    return {};
}
