/*
 * Moves the project defaults from the settings store onto a project in two separate steps.
 * ReadNewProjectDefaults fills a NewProjectDefaults value, using SettingsLayout's ReadOrDefault
 * for text and ReadBoolean for flags. ApplyNewProjectDefaults then copies that value onto a
 * MOXProject, together with fixed names and switches. The struct is the only thing the two share,
 * so any read that throws does so before the project is touched.
 */
#include "NewProjectDefaults.h"

#include "SettingsLayout.h"

// An exception from any read leaves this function, so the caller gets either every field or
// nothing.
NewProjectDefaults ReadNewProjectDefaults(SettingsStore& store) {
    namespace D = SettingsLayout::ProjectDefaults;
    using SettingsLayout::ReadBoolean;
    using SettingsLayout::ReadOrDefault;
    // Every member is assigned below, so the struct's initial values never reach a returned value.
    NewProjectDefaults defaults;
    defaults.Author = ReadOrDefault(store, D::Author);
    defaults.UseTransactions = ReadBoolean(store, D::UseTransactions);
    defaults.WrapperClassName = ReadOrDefault(store, D::WrapperClassName);
    defaults.MakeWebCompatible = ReadBoolean(store, D::MakeWebCompatible);
    defaults.DoNotExposeChildrenMethods = ReadBoolean(store, D::DoNotExposeChildrenMethods);
    defaults.TrackPropertyChanges = ReadBoolean(store, D::TrackPropertyChanges);
    defaults.WriteErrorsToApplicationLog = ReadBoolean(store, D::WriteErrorsToApplicationLog);
    // The stored key is AutoSave, while the field it fills is AutosaveProject.
    defaults.AutosaveProject = ReadBoolean(store, D::AutoSave);
    defaults.ClassPrefix = ReadOrDefault(store, D::ClassPrefix);
    defaults.ModulePrefix = ReadOrDefault(store, D::ModulePrefix);
    // The type prefixes use keys named after the type alone, such as Boolean for PrefixBoolean.
    defaults.PrefixBoolean = ReadOrDefault(store, D::Boolean);
    defaults.PrefixByte = ReadOrDefault(store, D::Byte);
    defaults.PrefixCollection = ReadOrDefault(store, D::Collection);
    defaults.PrefixCurrency = ReadOrDefault(store, D::Currency);
    defaults.PrefixDate = ReadOrDefault(store, D::Date);
    defaults.PrefixDouble = ReadOrDefault(store, D::Double);
    defaults.PrefixInteger = ReadOrDefault(store, D::Integer);
    defaults.PrefixLong = ReadOrDefault(store, D::Long);
    defaults.PrefixSingle = ReadOrDefault(store, D::Single);
    defaults.PrefixString = ReadOrDefault(store, D::String);
    defaults.PrefixVariant = ReadOrDefault(store, D::Variant);
    defaults.PrefixObject = ReadOrDefault(store, D::Object);
    defaults.PrefixOther = ReadOrDefault(store, D::Other);
    defaults.MTSEnabled = ReadBoolean(store, D::MTSEnabled);
    defaults.FormPrefix = ReadOrDefault(store, D::FormPrefix);
    return defaults;
}

// Only the fields named here change; whatever else the project holds stays as it was.
void ApplyNewProjectDefaults(const NewProjectDefaults& defaults, MOXProject& project) {
    project.SetProjectName("New Project");
    project.ProjectDescription = "This is a brand new project";
    project.VBProjectName = "NewProject";
    project.VBProjectDescription = "NewProject Object";
    project.Author = defaults.Author;
    project.UseTransactions = defaults.UseTransactions;
    // WrapClasses, like UseGlobalADOObject, IncludeGlobalsBas and FormsEnabled, is set to true
    // whatever the stored defaults say.
    project.WrapClasses = true;
    project.WrapperClassName = defaults.WrapperClassName;
    project.MakeWebCompatible = defaults.MakeWebCompatible;
    project.DoNotExposeChildrenMethods = defaults.DoNotExposeChildrenMethods;
    project.TrackPropertyChanges = defaults.TrackPropertyChanges;
    project.UseGlobalADOObject = true;
    project.IncludeGlobalsBas = true;
    project.WriteErrorsToApplicationLog = defaults.WriteErrorsToApplicationLog;
    project.AutosaveProject = defaults.AutosaveProject;
    // With FullPath empty and the modified mark cleared, the fresh project has no file and starts
    // as unchanged.
    project.FullPath.clear();
    project.SetModified(false);
    project.ClassPrefix = defaults.ClassPrefix;
    project.ModulePrefix = defaults.ModulePrefix;
    project.PrefixBoolean = defaults.PrefixBoolean;
    project.PrefixByte = defaults.PrefixByte;
    project.PrefixCollection = defaults.PrefixCollection;
    project.PrefixCurrency = defaults.PrefixCurrency;
    project.PrefixDate = defaults.PrefixDate;
    project.PrefixDouble = defaults.PrefixDouble;
    project.PrefixInteger = defaults.PrefixInteger;
    project.PrefixLong = defaults.PrefixLong;
    project.PrefixSingle = defaults.PrefixSingle;
    project.PrefixString = defaults.PrefixString;
    project.PrefixVariant = defaults.PrefixVariant;
    project.PrefixObject = defaults.PrefixObject;
    project.PrefixOther = defaults.PrefixOther;
    project.MTSEnabled = defaults.MTSEnabled;
    project.FormsEnabled = true;
    project.FormPrefix = defaults.FormPrefix;
}
