/*
 * Keeps the project settings, raising change events from the three setters and deriving the
 * data-source kind from the connection string's provider.
 */
#include "MOXProject.h"

#include "ChildList.h"

namespace {

// The last provider named wins; none keeps the kind held before.
std::int32_t DataSourceKind(const std::string& connectionString, std::int32_t previous) {
    // Each test runs on its own, so the last test that matches wins, not the provider written
    // last: a string holding both =MSDASQL; and =SQLOLEDB; gives 1. Matching counts letter case.
    std::int32_t kind = previous;
    if (connectionString.find("=MSDASQL;") != std::string::npos) {
        kind = 0;
    }
    if (connectionString.find("=Microsoft.Jet.OLEDB.4.0;") != std::string::npos) {
        kind = 2;
    }
    if (connectionString.find("=SQLOLEDB;") != std::string::npos) {
        kind = 1;
    }
    return kind;
}

} // namespace

void MOXProject::SetProjectName(const std::string& value) {
    if (value == projectName_) {
        return;
    }
    projectName_ = value;
    ProjectNameChanged.Raise(value);
}

void MOXProject::SetConnectionString(const std::string& value) {
    // The kind is derived before the equality test, so setting the same string again still
    // recomputes it but raises nothing.
    dataSource_ = DataSourceKind(value, dataSource_);
    if (value == connectionString_) {
        return;
    }
    connectionString_ = value;
    ProjectConnectionChanged.Raise(value);
}

void MOXProject::SetModified(bool value) {
    if (value == modified_) {
        return;
    }
    modified_ = value;
    // Turning Modified off changes the value without any event.
    if (value) {
        ProjectModified.Raise();
    }
}

std::shared_ptr<MOXClassCollectionNames> MOXProject::ClassCollectionNames() const {
    return HeldOrCreated(names_);
}

void MOXProject::Clear() {
    connectionString_.clear();
    DataSourceName.clear();
    FileName.clear();
    FullPath.clear();
    // The field is reset directly, so no setter event fires here; ProjectModified is raised below
    // whatever the old value was.
    modified_ = false;
    ProjectDescription.clear();
    projectName_.clear();
    DataSourceServerName.clear();
    DataSourceDatabaseName.clear();
    DataSourceLogin.clear();
    DataSourceDriver.clear();
    UseTransactions = false;
    WriteErrorsToApplicationLog = false;
    Author.clear();
    // Clear turns autosave on with a five-minute interval, unlike the member defaults of false and
    // 0.
    AutosaveProject = true;
    AutosaveProjectInterval = 5;
    VBProjectName.clear();
    VBProjectDescription.clear();
    WrapClasses = false;
    WrapperClassName.clear();
    // A new registry replaces the old one rather than emptying it, so anyone still holding the
    // previous registry keeps its contents.
    names_ = std::make_shared<MOXClassCollectionNames>();

    // The events go out after every field is reset, so handlers read the cleared state; they fire
    // even when name and connection were already empty.
    ProjectNameChanged.Raise(std::string());
    ProjectConnectionChanged.Raise(std::string());
    ProjectModified.Raise();
}
