#pragma once

#include <string>

// The three option buttons of a member editor's "Scope Settings:" frame.
enum class ScopeOption { Public, Friend, Private };

// The Scope text a checked option stores.
inline std::string ScopeText(ScopeOption option) {
    switch (option) {
    case ScopeOption::Friend:
        return "Friend";
    case ScopeOption::Private:
        return "Private";
    case ScopeOption::Public:
        break;
    }
    return "Public";
}

// The option a stored Scope checks; any other text leaves Public checked.
inline ScopeOption ScopeOptionOf(const std::string& Scope) {
    if (Scope == "Private") {
        return ScopeOption::Private;
    }
    if (Scope == "Friend") {
        return ScopeOption::Friend;
    }
    return ScopeOption::Public;
}
