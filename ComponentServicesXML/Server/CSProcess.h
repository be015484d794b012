#pragma once

#include "ObjectContext.h"
#include "Recordset.h"
#include "StellionExport.h"

#include <cstdint>
#include <memory>
#include <string>

namespace JOVCS {

// The executor that generated components call (ProgID JOVCS.CSProcess). No
// method raises an error to its caller: failures come back as the error
// document, or in ErrorNumber and ErrorDescription. A recordset handed back
// is detached and belongs to the caller; none (null) means no recordset.
//
// Each call makes and releases its own connections; the object keeps nothing
// between calls but the object context a host sets.
class STELLION_EXPORT CSProcess final {
public:
    // Carries out a stored-procedure directive: on success the directive
    // with each parameter's value after the call written back, and the call's
    // rows (a recordset never opened when it gave none); on failure the
    // error document and no recordset.
    std::shared_ptr<Recordset> ExecuteSP(std::string& MarshalledDirectives);
    // Carries out a modification directive; the result document or the error
    // document.
    std::string ExecuteDirectives(std::string Directives);
    // Deletes the first row that a query of the form "SELECT * FROM <table>
    // a WHERE <condition>" selects: true when it deleted one, false when the
    // query found none (out-parameters untouched) or on failure.
    bool Delete(std::string ConnectionString, std::string RetrieveQuerySQL, std::int32_t& ErrorNumber,
                std::string& ErrorDescription);
    // The rows the query selects; none on failure.
    std::shared_ptr<Recordset> Retrieve(std::string ConnectionString, std::string RetrieveQuerySQL,
                                        std::int32_t& ErrorNumber, std::string& ErrorDescription);

    // Called by a component-services host around each activation.
    void Activate(std::shared_ptr<ObjectContext> context) { ObjectContext_ = std::move(context); }
    void Deactivate() { ObjectContext_.reset(); }
    bool CanBePooled() const { return false; }

private:
    std::shared_ptr<ObjectContext> ObjectContext_;
};

} // namespace JOVCS
