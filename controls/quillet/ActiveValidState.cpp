#include "ActiveValidState.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace quillet {

namespace {

// The US states with DC, the Canadian provinces in their older postal codes,
// Mexico and Puerto Rico.
constexpr std::array<std::string_view, 63> StateCodeList = {
    "AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "FL", "GA", "HI", "ID", "IL", "IN", "IA", "KS",
    "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS", "MO", "MT", "NE", "NV", "NH", "NJ", "NM", "NY",
    "NC", "ND", "OH", "OK", "OR", "PA", "RI", "SC", "SD", "TN", "TX", "UT", "VT", "VA", "WA", "DC",
    "WV", "WI", "WY", "AB", "BC", "MB", "NB", "NF", "NS", "ON", "PE", "PQ", "SK", "MX", "PR",
};

} // namespace

bool ActiveValidState::ValidState(const std::string& aStateAbbreviation) const {
    return std::ranges::find(StateCodeList, aStateAbbreviation) != StateCodeList.end();
}

} // namespace quillet
