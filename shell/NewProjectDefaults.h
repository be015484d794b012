#pragma once

#include "MOXProject.h"
#include "SettingsStore.h"

#include <string>

// The settings a fresh project takes from the project defaults, read whole
// before anything is replaced, so a bad value leaves the open project alone.
struct NewProjectDefaults {
    std::string Author;
    bool UseTransactions = true;
    std::string WrapperClassName;
    bool MakeWebCompatible = false;
    bool DoNotExposeChildrenMethods = true;
    bool TrackPropertyChanges = true;
    bool WriteErrorsToApplicationLog = true;
    bool AutosaveProject = true;
    std::string ClassPrefix;
    std::string ModulePrefix;
    std::string PrefixBoolean, PrefixByte, PrefixCollection, PrefixCurrency, PrefixDate, PrefixDouble,
        PrefixInteger, PrefixLong, PrefixSingle, PrefixString, PrefixVariant, PrefixObject, PrefixOther;
    bool MTSEnabled = true;
    std::string FormPrefix;
};

// Reads the defaults in the order a new project takes them. A Boolean value
// that is neither a Boolean text nor a number raises VbError 13.
NewProjectDefaults ReadNewProjectDefaults(SettingsStore& store);

// A fresh project's fixed identity and settings with the defaults.
void ApplyNewProjectDefaults(const NewProjectDefaults& defaults, MOXProject& project);
