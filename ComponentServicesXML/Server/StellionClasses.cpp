#include "StellionClasses.h"

#include "TypeLibrary.h"

namespace JOVCS {

const ProgIdFactory<CSProcess>& StellionClasses() {
    // Never destroyed: a host may make one while the process exits.
    static const auto& classes = *[] {
        auto* factory = new ProgIdFactory<CSProcess>;
        factory->Register(TypeLibrary::CSProcessProgId, [] { return std::make_unique<CSProcess>(); });
        return factory;
    }();
    return classes;
}

std::unique_ptr<CSProcess> CreateObject(std::string_view progId) {
    return StellionClasses().CreateObject(progId);
}

} // namespace JOVCS
