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

namespace {

// Made as the library loads, before any thread can be inside its making: a
// child forked while another thread made them would wait for ever at its
// first CreateObject.
[[maybe_unused]] const ProgIdFactory<CSProcess>& ClassesMadeAtLoad = StellionClasses();

} // namespace

std::unique_ptr<CSProcess> CreateObject(std::string_view progId) {
    return StellionClasses().CreateObject(progId);
}

} // namespace JOVCS
