#pragma once

#include "HalvekBaseExport.h"
#include "SameName.h"
#include "VbError.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace halvekbase {

// The classes a library lets others create by ProgID, as class registration
// would list them. ProgIDs compare ignoring ASCII case.
template <class Object> class ProgIdFactory {
public:
    using Creator = std::function<std::unique_ptr<Object>()>;

    void Register(std::string progId, Creator creator) {
        classes_.emplace_back(std::move(progId), std::move(creator));
    }

    // A new object of the class registered under the ProgID; an unknown ProgID
    // raises error 429 as class creation does.
    std::unique_ptr<Object> CreateObject(std::string_view progId) const {
        for (const auto& [registered, creator] : classes_) {
            if (SameName(registered, progId)) {
                return creator();
            }
        }
        throw VbError(CannotCreateObject, "ActiveX component can't create object: " + std::string(progId));
    }

    static constexpr long CannotCreateObject = 429;

private:
    std::vector<std::pair<std::string, Creator>> classes_;
};

} // namespace halvekbase

#ifdef HALVEK_UNQUALIFIED_NAMES
using halvekbase::ProgIdFactory;
#endif
