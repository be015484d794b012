/*
 * Runs one round each iteration until a round answers failure text, then skips the benchmark with
 * that text; the item count is the iterations run times the calls in each round.
 */
#include "CallRounds.h"

#include "db/Connection.h"

void TimeRounds(benchmark::State& state, const std::function<std::string()>& round, long callsEachRound) {
    // The untimed round runs only when pooling is on, and a failure in it ends the benchmark
    // before any timed round.
    std::string failure = db::DriverManagerPools() ? round() : "";
    for (auto _ : state) {
        if (failure.empty()) {
            failure = round();
        }
        if (!failure.empty()) {
            state.SkipWithError(failure.c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * callsEachRound);
}
