#include "frmODBCLogon.h"

#include "ActiveParse.h"
#include "ConnectionStrings.h"
#include "Globals.h"
#include "TextEncoding.h"
#include "VbError.h"
#include "db/Connection.h"

#include <algorithm>
#include <utility>

namespace {

constexpr char AccessDriver[] = "Microsoft Access Driver (*.mdb)";
constexpr char SqlServerDriver[] = "SQL Server";
constexpr char DriverManagerPage[] = "https://www.unixodbc.org/";
// Hide read-only, path and file must exist, share aware, explorer style.
constexpr long BrowseFlags = 546820;
constexpr char JetFilter[] = "Microsoft Access Databases|*.mdb;*.db;*.sqlite;*.sqlite3|All Files|*.*";
constexpr char AllFilesFilter[] = "All Files|*.*";

// Catalogue text is UTF-8; the lists hold model text.
std::string ModelText(const std::string& utf8) {
    return Utf8ToWin1252(utf8).Text;
}

bool IsBlank(const std::string& text) {
    return std::ranges::all_of(text, [](char c) { return c == ' '; });
}

// Adds an entry unless one of that text is listed; selects it when the list
// has no selection.
void AddOnce(ChoiceList& list, const std::string& text, bool select) {
    if (std::ranges::find(list.Entries, text, &ListEntry::Text) == list.Entries.end()) {
        list.Entries.push_back({text, ""});
    }
    if (select && !list.Selected) {
        list.Select(text);
    }
}

void SelectFirst(ChoiceList& list) {
    if (!list.Entries.empty()) {
        list.Selected = 0;
    }
}

// The driver text of the way chosen on a page: the driver list's, or the
// selected data source's driver. Raises 91 when the list has no selection.
std::string DriverOfWay(const ConnectionFields& fields, int page) {
    return fields.optDSNLess.at(page) ? fields.cmbDrivers.at(page).SelectedEntry().Text
                                      : fields.cmbDSN.at(page).SelectedEntry().Tag;
}

bool NoDriverChosen(const ChoiceList& drivers) {
    return !drivers.Selected || drivers.SelectedEntry().Text.empty();
}

} // namespace

std::string ProviderName(const std::string& key) {
    if (key == Providers::ODBC) {
        return "Microsoft OLE DB Provider for ODBC";
    }
    if (key == Providers::Jet) {
        return "Microsoft OLE DB Provider for Microsoft Jet (4.0)";
    }
    if (key == Providers::SQLServer) {
        return "Microsoft OLE DB Provider for SQL Server";
    }
    return {};
}

std::string ODBCLogonImages::DataSourceImage(const std::string& driver) {
    if (driver == AccessDriver) {
        return "Access";
    }
    if (driver == SqlServerDriver) {
        return "Server";
    }
    return "DSN";
}

frmODBCLogon::frmODBCLogon(ProgramContext& context, DataSourceConnection& connection, FormLoader loader,
                           DataSourceList dataSources)
    : context_(&context), connection_(&connection), loader_(std::move(loader)),
      dataSources_(std::move(dataSources)) {}

void frmODBCLogon::Show() {
    Form_Load();
    loader_()->ShowModal(*this);
}

void frmODBCLogon::Form_Load() {
    FillProviderList();
    GetDSNsAndDrivers();
    if (FormMode == 1) {
        LoadConnectionString();
    }
}

void frmODBCLogon::FillProviderList() {
    Fields.ProviderKeys = {Providers::ODBC, Providers::Jet, Providers::SQLServer};
    Fields.Provider = Providers::Jet;
    cmbProviders_Click();
}

void frmODBCLogon::GetDSNsAndDrivers() {
    std::vector<db::DataSourceEntry> sources;
    try {
        sources = dataSources_();
    } catch (...) {
        // No driver manager environment: no data sources, as below.
    }
    for (const db::DataSourceEntry& source : sources) {
        const std::string name = ModelText(source.Name);
        const std::string driver = ModelText(source.Driver);
        if (IsBlank(name)) {
            continue;
        }
        Fields.cmbDSN[0].Entries.push_back({name, driver});
        if (driver == SqlServerDriver) {
            Fields.cmbDSN[2].Entries.push_back({name, ""});
            SelectFirst(Fields.cmbDSN[2]);
            AddOnce(Fields.cmbDrivers[2], driver, true);
        }
        AddOnce(Fields.cmbDrivers[0], driver, false);
    }
    if (Fields.cmbDrivers[0].Entries.empty()) {
        fraConnectEnabled[0] = false;
        context_->MessageBox(
            {.Text = std::string("There are no Datasource Drivers installed on this machine. "
                                 "Please install MDAC 2.1 from ") +
                     DriverManagerPage,
             .Title = "No Drivers Found",
             .Icon = MsgIcon::Critical});
    }
    if (Fields.cmbDrivers[2].Entries.empty()) {
        std::erase(Fields.ProviderKeys, Providers::SQLServer);
        fraConnectEnabled[2] = false;
    }
    SelectFirst(Fields.cmbDSN[0]);
    SelectFirst(Fields.cmbDrivers[0]);
}

// The string read into the controls; afterwards the page, the connection way
// and the "(" rule follow what it chose, as if the user had chosen it.
void frmODBCLogon::LoadConnectionString() {
    ::LoadConnectionString(Fields, CalledByMTS || !Project ? ConnectionString : Project->ConnectionString());
    cmbProviders_Click();
    if (Fields.Page == ConnectionPages::SQLServer) {
        Fields.optDSNLess[2] ? optDSNLess_Click(2) : optUseDSN_Click(2);
    }
}

void frmODBCLogon::cmbProviders_Click() {
    const std::optional<int> page = PageOfProvider(Fields.Provider);
    if (!page) {
        return;
    }
    Fields.Page = *page;
    if (*page == ConnectionPages::ODBC) {
        Fields.optDSNLess[0] ? cmbDrivers_Click(0) : cmbDSN_Click(0);
    }
    tabMain_Click();
}

void frmODBCLogon::tabMain_Click() {
    for (int page = 0; page < 3; ++page) {
        fraConnectEnabled.at(page) = page == Fields.Page;
    }
}

void frmODBCLogon::optUseDSN_Click(int index) {
    Fields.optDSNLess.at(index) = false;
    cmbDSN_Click(index);
}

void frmODBCLogon::optDSNLess_Click(int index) {
    Fields.optDSNLess.at(index) = true;
    cmbDrivers_Click(index);
}

void frmODBCLogon::cmbDSN_Click(int index) {
    if (Fields.cmbDSN.at(index).Selected) {
        ApplyParenthesisRule(index, Fields.cmbDSN.at(index).SelectedEntry().Tag);
    }
}

void frmODBCLogon::cmbDrivers_Click(int index) {
    if (Fields.cmbDrivers.at(index).Selected) {
        ApplyParenthesisRule(index, Fields.cmbDrivers.at(index).SelectedEntry().Text);
    }
}

// A file-based driver (its name holds "(") is browsed for a file and has no
// server; only the ODBC page's server box follows the rule.
void frmODBCLogon::ApplyParenthesisRule(int index, const std::string& driver) {
    const bool fileBased = driver.find('(') != std::string::npos;
    cmdBrowseVisible.at(index) = fileBased;
    if (index == ConnectionPages::ODBC) {
        txtServerEnabled0 = !fileBased;
    }
}

void frmODBCLogon::cmdBrowse_Click(int index) {
    try {
        const FileDialogRequest request{
            .Filter = BrowseFilter(), .DialogTitle = "Select DataSource File", .Flags = BrowseFlags};
        // A cancelled dialog keeps the box's text.
        if (const auto choice = context_->UI().ShowOpen(request)) {
            Fields.txtDatabase.at(index) = ModelText(choice->FileName);
        }
    } catch (...) {
        // A driver without a name to split: no file is asked for.
    }
    FocusControl = "txtDatabase_" + std::to_string(index);
}

// The Jet page's databases, or the files the page's driver names after "(",
// its description with "Driver" turned into "Files".
std::string frmODBCLogon::BrowseFilter() const {
    if (Fields.Page == ConnectionPages::Jet) {
        return JetFilter;
    }
    ActiveParse parse(*context_);
    const auto pieces = parse.ParseText(DriverOfWay(Fields, Fields.Page), "(", false, true);
    if (pieces->Count() != 2) {
        context_->MessageBox({.Text = "Unable to determine file type. No Filter will be applied."});
        return AllFilesFilter;
    }
    const std::string description = parse.ReplaceText(pieces->Item(1)->Text, "Driver", "Files");
    const std::string& pattern = pieces->Item(2)->Text;
    return description + "|" + pattern.substr(0, pattern.size() - 1) + "|" + AllFilesFilter;
}

bool frmODBCLogon::cmdOK_Click() {
    std::unique_ptr<db::Connection> opened;
    try {
        if (!InputChecked()) {
            return false;
        }
        const std::string text = ComposeConnectionString(Fields);
        context_->UI().SetMousePointer(MousePointer::Hourglass);
        opened = std::make_unique<db::Connection>();
        opened->Open(text, DataSourceConnection::WindowOptions);
        context_->UI().SetMousePointer(MousePointer::Default);
        if (CalledByMTS) {
            ConnectionString = text;
            return true;
        }
        connection_->Replace(std::move(opened), text);
        Project->SetConnectionString(text);
        Project->SetModified(true);
        return true;
    } catch (...) {
        context_->UI().SetMousePointer(MousePointer::Default);
        ReportFailure(opened.get());
        return false;
    }
}

// The checks of the way chosen; a failed one shows its box and keeps the
// dialog as it is. In project mode the data-source fields are written before
// the database file is checked.
bool frmODBCLogon::InputChecked() {
    const std::string& provider = Fields.Provider;
    const int page = Fields.Page;
    if ((provider == Providers::ODBC || provider == Providers::SQLServer) && Fields.optDSNLess.at(page) &&
        NoDriverChosen(Fields.cmbDrivers.at(page))) {
        context_->MessageBox({.Text = "Please select a database driver before continuing.",
                              .Title = "No Driver Specified",
                              .Icon = MsgIcon::Information});
        FocusControl = "cmbDrivers_" + std::to_string(page);
        return false;
    }
    if (!CalledByMTS) {
        WriteProjectFields();
    }
    if (provider == Providers::Jet && Fields.txtDatabase[1].empty()) {
        context_->MessageBox({.Text = "Please select a datasource.",
                              .Title = "Invalid Datasource Name",
                              .Icon = MsgIcon::Information});
        return false;
    }
    return true;
}

void frmODBCLogon::WriteProjectFields() const {
    MOXProject& project = *Project;
    const ConnectionFields& f = Fields;
    if (f.Provider == Providers::Jet) {
        project.DataSourceName.clear();
        project.DataSourceDatabaseName = f.txtDatabase[1];
        project.DataSourceDriver = Providers::Jet;
        project.DataSourceLogin = f.txtUID[1];
        return;
    }
    const int page = f.Page;
    const bool dsnLess = f.optDSNLess.at(page);
    const ListEntry& dsnOrDriver =
        dsnLess ? f.cmbDrivers.at(page).SelectedEntry() : f.cmbDSN.at(page).SelectedEntry();
    project.DataSourceName = dsnLess ? std::string() : dsnOrDriver.Text;
    project.DataSourceDatabaseName = f.txtDatabase.at(page);
    if (dsnLess) {
        project.DataSourceDriver = dsnOrDriver.Text;
    } else {
        project.DataSourceDriver =
            page == ConnectionPages::ODBC ? dsnOrDriver.Tag : f.cmbDrivers[2].SelectedEntry().Text;
    }
    project.DataSourceLogin = f.txtUID.at(page);
}

// The report of a failed OK lists the errors of the connection that failed,
// not those of the program's connection, which stays as it was.
void frmODBCLogon::ReportFailure(db::Connection* failed) const {
    ConnectionErrors* held = context_->DataSourceErrors;
    if (failed != nullptr) {
        context_->DataSourceErrors = failed;
    }
    Globals::ShowError(*context_, "frmODBCLogon", "cmdOK_Click", Severity::Warning);
    context_->DataSourceErrors = held;
}
