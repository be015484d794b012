#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Provider keys of the connection string and the dialog pages they show.
namespace Providers {
inline constexpr char ODBC[] = "MSDASQL";
inline constexpr char Jet[] = "Microsoft.Jet.OLEDB.4.0";
inline constexpr char SQLServer[] = "SQLOLEDB";
} // namespace Providers

namespace ConnectionPages {
inline constexpr int ODBC = 0;
inline constexpr int Jet = 1;
inline constexpr int SQLServer = 2;
} // namespace ConnectionPages

// One entry of a DSN or driver list: its text, and for a DSN its driver name.
struct ListEntry {
    std::string Text;
    std::string Tag;
};

// A drop-down list of the dialog: its entries and the one selected.
struct ChoiceList {
    std::vector<ListEntry> Entries;
    std::optional<std::size_t> Selected;

    // The selected entry; raises error 91 when none is selected, as reading
    // a list's selection does.
    const ListEntry& SelectedEntry() const;
    // Selects the first entry whose text is exactly this; false when none is.
    bool Select(const std::string& text);
};

// What the connection dialog's controls hold, by their design names; the
// arrays are indexed as the control arrays are (an unused index stays empty).
// Model text: Windows-1252.
struct ConnectionFields {
    // The provider keys the provider list offers (without SQLOLEDB on a
    // machine with no SQL Server driver) and the selected one; empty for none.
    std::vector<std::string> ProviderKeys{Providers::ODBC, Providers::Jet, Providers::SQLServer};
    std::string Provider = Providers::Jet;
    int Page = ConnectionPages::Jet; // the page shown
    // Per page 0 and 2: the DSN-less way is chosen instead of the data source name.
    std::array<bool, 3> optDSNLess{};
    std::array<ChoiceList, 3> cmbDSN;     // 0 and 2
    std::array<ChoiceList, 3> cmbDrivers; // 0 and 2
    std::array<std::string, 2> txtServer;
    std::array<std::string, 3> txtUID;
    std::array<std::string, 3> txtPWD;
    std::array<std::string, 2> txtDBPassword; // 1: ODBC page, 0: Jet page
    std::array<std::string, 3> txtDatabase;
};

// The page a provider key shows; none for a key that is not a provider.
std::optional<int> PageOfProvider(const std::string& provider);
