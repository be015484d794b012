/*
 * Reads the data source's stored procedures and their parameters from the connection's catalogue,
 * offers them in the picker form, and marks the ones picked. PickStoredProcedures first builds one
 * SPs record per listed name with ProceduresByName, then asks the catalogue for each record's
 * parameters and adds them with AddParameters, keeping only the first overload of a name. The
 * hourglass shows while the catalogue is read. The form receives the list built by ProcedureList
 * and answers with keys, which are the records' SPName values. A failed catalogue read is reported
 * and leaves either no procedures or procedures without parameters, so the picker is still shown.
 */
#include "frmPickSP.h"

#include "Globals.h"
#include "TableNames.h"
#include "TableReference.h"
#include "TextEncoding.h"
#include "VbError.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace {

// Catalogue text is UTF-8; the records hold model text.
std::string ModelText(const std::string& utf8) {
    return Utf8ToWin1252(utf8).Text;
}

// A catalogue value without a value stays Null in the record.
Variant VariantOf(const std::optional<long>& value) {
    // A present value is widened to a 64-bit integer Variant; an absent one stays Null, so an
    // unknown length or precision is not read as zero.
    return value ? Variant(static_cast<std::int64_t>(*value)) : Variant::Null();
}

// Present text is converted from UTF-8 before it is stored; a value that is absent becomes Null
// rather than an empty string.
Variant VariantOf(const db::DbValue& value) {
    return value ? Variant(ModelText(*value)) : Variant::Null();
}

// Only values from -32768 to 32767 fit; for example, 40000 gives no value, and callers then skip
// the row or keep the field as it was.
std::optional<std::int16_t> Int16Of(long value) {
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(value);
}

// The fields after the first three, each set on its own; a position that
// does not fit leaves its field as it was.
void SetOtherFields(SPParameter& parameter, const db::CatalogParameter& row) {
    parameter.CharacterMaximumLength = VariantOf(row.CharacterMaximumLength);
    parameter.Direction = row.ParameterType;
    parameter.DefaultValue = VariantOf(row.ParameterDefault);
    parameter.Description = VariantOf(row.Description);
    parameter.IsNullable = row.IsNullable;
    parameter.LocalDataTypeName = ModelText(row.LocalTypeName);
    parameter.NumericPrecision = VariantOf(row.NumericPrecision);
    parameter.NumericScale = VariantOf(row.NumericScale);
    // A position outside the 16-bit range leaves OrdianalPosition unchanged while the other fields
    // are still set.
    if (const auto position = Int16Of(row.OrdinalPosition)) {
        parameter.OrdianalPosition = *position;
    }
    parameter.ParameterHasDefault = row.ParameterHasDefault;
}

// Where the parameters of one procedure name stand while the rows are read.
struct ParametersRead {
    std::optional<int> LastPosition;
    bool OverloadEnded = false;
};

// Whether the row still belongs to the first procedure of its name: a
// position that does not follow the last one begins another overload.
bool BelongsToFirstOverload(ParametersRead& read, int position) {
    // Once a position fails to rise, every later row is refused, even a higher one. For example,
    // positions 1, 2, 3, 1, 2, 4 keep only the first three rows.
    if (read.OverloadEnded || (read.LastPosition && position <= *read.LastPosition)) {
        read.OverloadEnded = true;
        return false;
    }
    read.LastPosition = position;
    return true;
}

} // namespace

frmPickSP::frmPickSP(const ProgramContext& context, const DataSourceConnection& connection, FormLoader loader)
    : context_(&context), connection_(&connection), loader_(std::move(loader)) {}

std::shared_ptr<SPs> frmPickSP::PickStoredProcedures(const MOXMethods& /*Methods*/) {
    // The hourglass covers only the catalogue reads; it is reset before the form opens, so the
    // person picks with the arrow.
    context_->UI().SetMousePointer(MousePointer::Hourglass);
    std::shared_ptr<SPs> procedures = ReadProcedures();
    // With no procedures there is nothing to ask parameters for, and the "not supported" box
    // cannot appear.
    if (procedures->Count() > 0) {
        ReadParameters(*procedures);
    }
    context_->UI().SetMousePointer(MousePointer::Default);
    // Cancel returns null and drops every record read, whatever was selected.
    const PickSPAnswer answer = loader_()->ShowModal(ProcedureList(*procedures));
    if (answer.Cancelled) {
        return nullptr;
    }
    // The form's keys are the SPName values given by ProcedureList, so each key finds its record.
    // The records that were not selected are still returned, but without SPMethodName set.
    for (const std::string& key : answer.SelectedKeys) {
        SP& procedure = *procedures->Item(key);
        procedure.SPMethodName = procedure.SPCleanName();
    }
    return procedures;
}

std::shared_ptr<SPs> frmPickSP::ReadProcedures() const {
    try {
        return ProceduresByName(connection_->Connection().Catalogue().Procedures());
    } catch (...) {
        // The failure is reported as a warning and an empty collection is returned, so the picker
        // still opens, with no rows.
        Globals::ShowError(*context_, "frmPickSP", "PickStoredProcedures", Severity::Warning);
        return std::make_shared<SPs>();
    }
}

void frmPickSP::ReadParameters(SPs& procedures) const {
    // All parameter lists are fetched before any is added, so a provider that fails partway
    // through leaves every record without parameters, not only some of them.
    std::vector<std::vector<db::CatalogParameter>> parameters;
    try {
        db::Connection& connection = connection_->Connection();
        for (const auto& procedure : procedures) {
            parameters.push_back(connection.Catalogue().ProcedureParameters(
                ProcedureInCatalogue(connection, procedure->SPName)));
        }
    } catch (...) {
        context_->MessageBox({.Text = "Parameters are not supported by the OLE DB Provider you are currently "
                                      "using.  NO Parameters will be included in the Stored Procedure "
                                      "Definition.",
                              .Title = "OLE DB Provider Limitation",
                              .Icon = MsgIcon::Exclamation});
        return;
    }
    // SPs is indexed from 1, while the fetched lists are indexed from 0; list i - 1 was fetched
    // for the i-th record in iteration order.
    for (long i = 1; i <= procedures.Count(); ++i) {
        AddParameters(*procedures.Item(i), parameters.at(static_cast<std::size_t>(i - 1)));
    }
}

std::shared_ptr<SPs> ProceduresByName(const std::vector<db::CatalogProcedure>& procedures) {
    auto result = std::make_shared<SPs>();
    for (const db::CatalogProcedure& procedure : procedures) {
        const std::string name = ListedName(procedure.Schema, procedure.Name);
        try {
            // Add throws on a key that is already present. Catching that throw is what keeps the
            // first record of a name and drops the later ones.
            result->Add(name, nullptr, name);
        } catch (const VbError&) {
            // An overload or a name that differs only in letter case: the first stays.
        }
    }
    return result;
}

void AddParameters(SP& procedure, const std::vector<db::CatalogParameter>& parameters) {
    ParametersRead read;
    for (const db::CatalogParameter& row : parameters) {
        const auto typeNumber = Int16Of(row.DataType);
        // A row that fails an earlier test is skipped before BelongsToFirstOverload runs, so it
        // does not move LastPosition.
        if (row.ParameterName.empty() || row.TypeName.empty() || !typeNumber ||
            !BelongsToFirstOverload(read, row.OrdinalPosition)) {
            continue;
        }
        const auto parameter =
            procedure.SPParameters()->Add(ModelText(row.ParameterName), ModelText(row.TypeName), *typeNumber);
        SetOtherFields(*parameter, row);
    }
}

ObjectList ProcedureList(const SPs& procedures) {
    ObjectList list;
    list.ColumnHeader = "Stored Procedures";
    for (const auto& procedure : procedures) {
        list.Add(procedure->SPName, procedure->SPName, "SP");
    }
    return list;
}
