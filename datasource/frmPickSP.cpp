#include "frmPickSP.h"

#include "Globals.h"
#include "TextEncoding.h"
#include "VbError.h"

#include <cstdint>
#include <limits>
#include <map>
#include <optional>

namespace {

// Catalogue text is UTF-8; the records hold model text.
std::string ModelText(const std::string& utf8) {
    return Utf8ToWin1252(utf8).Text;
}

// A catalogue value without a value stays Null in the record.
Variant VariantOf(const std::optional<long>& value) {
    return value ? Variant(static_cast<std::int64_t>(*value)) : Variant::Null();
}

Variant VariantOf(const db::DbValue& value) {
    return value ? Variant(ModelText(*value)) : Variant::Null();
}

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
    context_->UI().SetMousePointer(MousePointer::Hourglass);
    std::shared_ptr<SPs> procedures = ReadProcedures();
    if (procedures->Count() > 0) {
        ReadParameters(*procedures);
    }
    context_->UI().SetMousePointer(MousePointer::Default);
    const PickSPAnswer answer = loader_()->ShowModal(ProcedureList(*procedures));
    if (answer.Cancelled) {
        return nullptr;
    }
    for (const std::string& key : answer.SelectedKeys) {
        SP& procedure = *procedures->Item(key);
        procedure.SPMethodName = procedure.SPCleanName();
    }
    return procedures;
}

std::shared_ptr<SPs> frmPickSP::ReadProcedures() const {
    try {
        return ProceduresByName(connection_->Connection().Procedures());
    } catch (...) {
        Globals::ShowError(*context_, "frmPickSP", "PickStoredProcedures", Severity::Warning);
        return std::make_shared<SPs>();
    }
}

void frmPickSP::ReadParameters(SPs& procedures) const {
    std::vector<db::CatalogParameter> parameters;
    try {
        parameters = connection_->Connection().ProcedureParameters();
    } catch (...) {
        context_->MessageBox({.Text = "Parameters are not supported by the OLE DB Provider you are currently "
                                      "using.  NO Parameters will be included in the Stored Procedure "
                                      "Definition.",
                              .Title = "OLE DB Provider Limitation",
                              .Icon = MsgIcon::Exclamation});
        return;
    }
    AddParameters(procedures, parameters);
}

std::shared_ptr<SPs> ProceduresByName(const std::vector<std::string>& procedures) {
    auto result = std::make_shared<SPs>();
    for (const std::string& procedure : procedures) {
        const std::string name = ModelText(procedure);
        try {
            result->Add(name, nullptr, name);
        } catch (const VbError&) {
            // An overload or a name that differs only in letter case: the first stays.
        }
    }
    return result;
}

void AddParameters(SPs& procedures, const std::vector<db::CatalogParameter>& parameters) {
    std::map<const SP*, ParametersRead> read;
    for (const db::CatalogParameter& row : parameters) {
        const std::string procedureName = ModelText(row.ProcedureName);
        std::shared_ptr<SP> procedure;
        try {
            procedure = procedures.Item(procedureName);
        } catch (const VbError&) {
            continue;
        }
        if (procedure->SPName != procedureName) {
            continue; // a name kept only in another letter case
        }
        const auto typeNumber = Int16Of(row.DataType);
        if (row.ParameterName.empty() || row.TypeName.empty() || !typeNumber ||
            !BelongsToFirstOverload(read[procedure.get()], row.OrdinalPosition)) {
            continue;
        }
        const auto parameter = procedure->SPParameters()->Add(ModelText(row.ParameterName),
                                                              ModelText(row.TypeName), *typeNumber);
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
