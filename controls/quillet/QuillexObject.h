#pragma once

namespace quillet {

// What the library's factory makes: an object of one of its creatable classes.
class QuillexObject {
public:
    virtual ~QuillexObject() = default;
};

} // namespace quillet
