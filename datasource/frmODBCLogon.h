#pragma once

#include "ConnectionFields.h"
#include "DataSourceConnection.h"
#include "MOXProject.h"
#include "ProgramContext.h"
#include "db/Catalog.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class frmODBCLogon;

// The connection dialog's window as its logic drives it; the Qt dialog is one.
class ODBCLogonForm {
public:
    virtual ~ODBCLogonForm() = default;
    // Shows the logic's controls modally until OK succeeds or Cancel is pressed.
    virtual void ShowModal(frmODBCLogon& logic) = 0;
};

// "Connect to Datasource": the provider, the connection way, server, login,
// database and passwords of a data source, composed into a connection string
// on OK and proved by opening it. Project mode gives the string to the
// project and the program's connection; log-database mode (CalledByMTS) only
// hands it back in ConnectionString and leaves the program's connection alone.
class frmODBCLogon {
public:
    // Each showing loads a fresh form and drops it before Show returns.
    using FormLoader = std::function<std::unique_ptr<ODBCLogonForm>()>;
    // The driver manager's data source names with their drivers.
    using DataSourceList = std::function<std::vector<db::DataSourceEntry>()>;

    frmODBCLogon(ProgramContext& context, DataSourceConnection& connection, FormLoader loader,
                 DataSourceList dataSources = db::DataSources);

    // Set by the caller before Show.
    MOXProject* Project = nullptr; // project mode: the project that receives the string
    int FormMode = 0;              // 1: the existing string is read into the controls
    std::string ConnectionString;
    bool CalledByMTS = false;

    // Loads the controls and shows the form until it closes.
    void Show();

    // What the controls hold, by their design names (model text).
    ConnectionFields Fields;
    // The states the handlers set; a page's tab is visible only while it is
    // the page shown (Fields.Page).
    std::array<bool, 3> fraConnectEnabled{true, true, true};
    std::array<bool, 3> cmdBrowseVisible{false, true, false};
    bool txtServerEnabled0 = true; // the ODBC page's server box and its label
    // The control that takes the focus after a handler ("txtDatabase_1"); the
    // form moves it there and empties it.
    std::string FocusControl;

    void Form_Load();
    void GetDSNsAndDrivers();
    void cmbProviders_Click();
    void tabMain_Click();
    void optUseDSN_Click(int index);
    void optDSNLess_Click(int index);
    void cmbDSN_Click(int index);
    void cmbDrivers_Click(int index);
    void cmdBrowse_Click(int index);
    // True when the dialog ends: the string is taken.
    bool cmdOK_Click();

private:
    void FillProviderList();
    void LoadConnectionString();
    void ApplyParenthesisRule(int index, const std::string& driver);
    std::string BrowseFilter() const;
    bool InputChecked();
    void WriteProjectFields() const;
    void ReportFailure(db::Connection* failed) const;

    ProgramContext* context_;
    DataSourceConnection* connection_;
    FormLoader loader_;
    DataSourceList dataSources_;
};

// The text a provider key shows in the provider list and on its tab.
std::string ProviderName(const std::string& key);

// The images of the lists' entries, by the keys of the image registry.
namespace ODBCLogonImages {
inline constexpr char Provider[] = "Provider";
inline constexpr char Driver[] = "Driver";
// A data source's image by its driver: "Access", "Server" or "DSN".
std::string DataSourceImage(const std::string& driver);
} // namespace ODBCLogonImages
