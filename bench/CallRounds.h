#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

// Times rounds of short calls, a round each iteration; a round answers the
// first failure's text, or empty. With the driver manager's pooling on, a
// first round, untimed, fills the pool: the timed calls are those of a
// process that has served for a while, each taking a session from the pool,
// not making one.
void TimeRounds(benchmark::State& state, const std::function<std::string()>& round, long callsEachRound);
