/*
 * Sets or unsets one environment variable and restores its earlier state on destruction.
 */
#include "ScopedVariable.h"

#include <cstdlib>
#include <utility>

ScopedVariable::ScopedVariable(std::string name, const char* value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) {
        // The old value is copied before the change, because setenv and unsetenv may invalidate
        // the string getenv returned.
        old_ = old;
    }
    if (value == nullptr) {
        unsetenv(name_.c_str());
    } else {
        setenv(name_.c_str(), value, 1);
    }
}

ScopedVariable::~ScopedVariable() {
    if (old_) {
        setenv(name_.c_str(), old_->c_str(), 1);
    } else {
        unsetenv(name_.c_str());
    }
}
