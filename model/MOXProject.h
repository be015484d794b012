#pragma once

#include "MOXClassCollectionNames.h"
#include "ModelEvent.h"

#include <cstdint>
#include <memory>
#include <string>

// The settings of the open project. Plain in-memory data: only the setters of
// ProjectName, ConnectionString and Modified do more than store, and no
// setter marks the project modified.
class MOXProject {
public:
    // Notifications, raised before the setter (or Clear) returns.
    ModelEvent<const std::string&> ProjectNameChanged;       // NewProjectName
    ModelEvent<> ProjectModified;                            // nothing handles it
    ModelEvent<const std::string&> ProjectConnectionChanged; // NewConnectionString

    // Raises ProjectNameChanged when the name differs (letter case counts).
    const std::string& ProjectName() const { return projectName_; }
    void SetProjectName(const std::string& value);

    // Derives DataSource from the provider it names, then, when the string
    // differs (letter case counts), stores it and raises ProjectConnectionChanged.
    const std::string& ConnectionString() const { return connectionString_; }
    void SetConnectionString(const std::string& value);

    // Kind of data source: 0 ODBC, 1 SQL Server, 2 Microsoft Access; kept
    // when the connection string names none of their providers.
    std::int32_t DataSource() const { return dataSource_; }

    // Raises ProjectModified when it changes to true.
    bool Modified() const { return modified_; }
    void SetModified(bool value);

    // Identity and data file.
    std::string ProjectDescription;
    std::string Author;
    std::string FileName;
    std::string FullPath; // empty for a project never saved

    // The data source, kept for display.
    std::string DataSourceName;
    std::string DataSourceServerName;
    std::string DataSourceDatabaseName;
    std::string DataSourceLogin;
    std::string DataSourceDriver;

    // The generated component.
    std::string VBProjectName;
    std::string VBProjectDescription;
    bool WrapClasses = false; // stored and shown only
    std::string WrapperClassName;
    std::int32_t VBVersion = 0; // 0 Visual Basic 6.0, -1 Visual Basic 5.0
    std::string ClassPrefix;
    std::string ModulePrefix;
    std::string FormPrefix; // stored and shown only
    std::string OutputPath;
    bool IncludeGlobalsBas = false;  // stored only
    bool UseGlobalADOObject = false; // stored and shown only
    bool MakeWebCompatible = false;
    bool FormsEnabled = false;
    bool UseTransactions = false;
    bool WriteErrorsToApplicationLog = false;
    bool DoNotExposeChildrenMethods = false;
    bool TrackPropertyChanges = false;

    // Variable-name prefixes of generated code, by type.
    std::string PrefixBoolean;
    std::string PrefixByte;
    std::string PrefixCollection;
    std::string PrefixCurrency;
    std::string PrefixDate;
    std::string PrefixDouble;
    std::string PrefixInteger;
    std::string PrefixLong;
    std::string PrefixObject;
    std::string PrefixOther;
    std::string PrefixSingle;
    std::string PrefixString;
    std::string PrefixVariant;

    // Component Services and logging.
    bool MTSEnabled = false;
    bool MTSDontRetrieve = false;
    std::int32_t LoggingLevel = 0; // 0 none, 1 server, 2 client, 3 both
    bool LogTransactions = false;
    std::string LogDatabaseConnection;
    std::string LogTableName;
    bool AllowLogTargetChange = false;

    // Autosave; TempFileName and AutosaveCurrentInterval are run-time state.
    bool AutosaveProject = false;
    std::int32_t AutosaveProjectInterval = 0; // minutes
    std::int32_t AutosaveCurrentInterval = 0; // minutes since the last autosave
    std::string TempFileName;
    bool Recovered = false; // restored from an autosave file at start-up

    // Every class and collection name of the project: created empty on
    // first read while none is held; setting stores the given registry itself.
    std::shared_ptr<MOXClassCollectionNames> ClassCollectionNames() const;
    void SetClassCollectionNames(std::shared_ptr<MOXClassCollectionNames> names) {
        names_ = std::move(names);
    }

    // Resets the identity, data source, autosave and component names (without
    // going through the setters), puts a new empty name registry in place and
    // raises ProjectNameChanged(""), ProjectConnectionChanged("") and
    // ProjectModified. Prefixes, output path, Component Services and logging
    // settings keep their values.
    void Clear();

private:
    std::string projectName_;
    std::string connectionString_;
    std::int32_t dataSource_ = 0;
    bool modified_ = false;
    mutable std::shared_ptr<MOXClassCollectionNames> names_;
};
