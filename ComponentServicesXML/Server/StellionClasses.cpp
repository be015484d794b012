#include "StellionClasses.h"

#include "TypeLibrary.h"

namespace JOVCS {

const ProgIdFactory<CSProcess>& StellionClasses() {
    static const ProgIdFactory<CSProcess> classes = [] {
        ProgIdFactory<CSProcess> factory;
        factory.Register(TypeLibrary::CSProcessProgId, [] { return std::make_unique<CSProcess>(); });
        return factory;
    }();
    return classes;
}

std::unique_ptr<CSProcess> CreateObject(std::string_view progId) {
    return StellionClasses().CreateObject(progId);
}

} // namespace JOVCS
