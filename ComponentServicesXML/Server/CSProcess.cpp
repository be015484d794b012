#include "CSProcess.h"

#include "DirectiveFrame.h"
#include "ErrorInformation.h"
#include "Modifications.h"
#include "ReturnDocument.h"
#include "xmlAssist.h"

#include <sstream>

namespace JOVCS {
namespace {

std::string Serialised(const pugi::xml_document& document) {
    std::ostringstream text;
    document.save(text, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return text.str();
}

ErrorInformation NotAvailable(const std::string& operation) {
    return {.Number = ExecutorErrors::NotAvailable,
            .Description = operation + " is not available in this build of the executor.",
            .Source = ExecutorSource};
}

} // namespace

std::shared_ptr<db::Recordset> CSProcess::ExecuteSP(std::string& MarshalledDirectives) {
    // Stored-procedure directives are not part of this build: the call fails
    // the way any failing directive does, without touching a database.
    DirectiveFrame(ObjectContext_.get()).Abort();
    MarshalledDirectives = ErrorDocument(NotAvailable("Executing stored-procedure directives"));
    return nullptr;
}

std::string CSProcess::ExecuteDirectives(std::string Directives) {
    pugi::xml_document result;
    result.load_string("<JOVRET></JOVRET>");
    xmlAssist assist;
    assist.SetDocument(&result);
    DirectiveFrame frame(ObjectContext_.get());
    std::string reply;
    try {
        frame.Load(Directives);
        const std::string CON = frame.Required("CON");
        const std::string OP = frame.Required("OP");
        db::Connection& main = frame.Begin(CON);
        ExecuteModifications(frame.Root(), OP, main, assist);
        // Everything that can fail happens before the commit: once the work
        // is committed, the call succeeds.
        reply = Serialised(result);
        frame.Commit();
    } catch (...) {
        const ErrorInformation error = ErrorInformation::FromCurrentException();
        frame.Abort();
        SaveReturnDoc(result);
        return ErrorDocument(error);
    }
    frame.Finish();
    frame.VoteComplete();
    return reply;
}

bool CSProcess::Delete(std::string, std::string, std::int32_t& ErrorNumber, std::string& ErrorDescription) {
    const ErrorInformation error = NotAvailable("Delete");
    ErrorNumber = error.Number;
    ErrorDescription = ErrorText(error);
    return false;
}

std::shared_ptr<db::Recordset> CSProcess::Retrieve(std::string, std::string, std::int32_t& ErrorNumber,
                                                   std::string& ErrorDescription) {
    const ErrorInformation error = NotAvailable("Retrieve");
    ErrorNumber = error.Number;
    ErrorDescription = ErrorText(error);
    return nullptr;
}

} // namespace JOVCS
