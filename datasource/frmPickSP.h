#pragma once

#include "DataSourceConnection.h"
#include "MOXMethods.h"
#include "ObjectList.h"
#include "ProgramContext.h"
#include "SPs.h"
#include "db/Catalog.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// What the person did with the picker form: OK with the keys of the selected
// rows, or Cancel.
struct PickSPAnswer {
    bool Cancelled = true;
    std::vector<std::string> SelectedKeys;
};

// The picker form as its logic drives it; the Qt dialog is one.
class PickSPForm {
public:
    virtual ~PickSPForm() = default;
    // Shows the procedures modally until OK or Cancel hides the form.
    virtual PickSPAnswer ShowModal(const ObjectList& lstSPs) = 0;
};

// "Choose Stored Procedures": reads the data source's procedures with their
// parameters and lets the person pick those that become methods.
class frmPickSP {
public:
    // Each call loads a fresh form and drops it before it returns.
    using FormLoader = std::function<std::unique_ptr<PickSPForm>()>;

    frmPickSP(const ProgramContext& context, const DataSourceConnection& connection, FormLoader loader);

    // On OK every procedure read, the selected ones with SPMethodName set to
    // their SPCleanName; on Cancel none. Procedures the class already calls
    // are offered again, so Methods changes nothing.
    std::shared_ptr<SPs> PickStoredProcedures(const MOXMethods& Methods);

private:
    std::shared_ptr<SPs> ReadProcedures() const;
    void ReadParameters(SPs& procedures) const;

    const ProgramContext* context_;
    const DataSourceConnection* connection_;
    FormLoader loader_;
};

// One record per procedure name as the lists show it (schema.name outside
// the default schema), the first of a name kept, in catalogue order.
std::shared_ptr<SPs> ProceduresByName(const std::vector<db::CatalogProcedure>& procedures);

// Adds the catalogue parameters read for the procedure, in catalogue order. A
// row without a name, type name or a type that fits is passed over. Overloads
// of one name come one after the other, each in position order; only the
// first one's parameters are kept, so the record describes one callable
// procedure.
void AddParameters(SP& procedure, const std::vector<db::CatalogParameter>& parameters);

// The picker's list: one row per procedure, key and text its name, icon "SP".
ObjectList ProcedureList(const SPs& procedures);
