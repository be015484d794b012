#pragma once

#include "QuilletExport.h"

namespace quillet {

// What the library's factory makes: an object of one of its creatable classes.
class QUILLET_EXPORT QuillexObject {
public:
    virtual ~QuillexObject();
};

} // namespace quillet
