#pragma once

#include <optional>
#include <string>

// Sets an environment variable, or unsets it for a null value, for the
// object's life, and gives it back its earlier value, or none, when the
// object goes: a folder that a test pointed it at is gone after the test, and
// what the process writes there later would make that folder again.
class ScopedVariable {
public:
    ScopedVariable(std::string name, const char* value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};
