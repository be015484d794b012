#!/usr/bin/env bash
# Runs the benchmarks of the speed-and-memory table in one paired run: every
# benchmark repeated, the repetitions interleaved in random order, and prints
# each row's median times and their ratio. Times on a shared machine are
# noisy; pin the run with taskset and compare ratios, not seconds.
#
# Usage: bench/ratios.sh [Release build folder, default build/bench] [repetitions, default 5]
# Without HALVEK_TEST_PG_CONNECTION it starts the tests' private PostgreSQL.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build/bench}
REPETITIONS=${2:-5}

if [[ -z ${HALVEK_TEST_PG_CONNECTION:-} ]]; then
    source "$ROOT/scripts/common.sh"
    source "$ROOT/scripts/postgres.sh"
    halvek_start_postgres >&2
fi

# Median real time in milliseconds and median counters, by benchmark name.
medians() {
    "$@" --benchmark_min_time=0.5 --benchmark_repetitions="$REPETITIONS" --benchmark_enable_random_interleaving=true \
        --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
        awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); column[$i] = i }; next }
            $1 ~ /_median"?$/ {
                name = $1; gsub(/"/, "", name); sub(/_median$/, "", name); sub(/\/iterations:[0-9]+$/, "", name)
                printf "%s %s %s %s\n", name, $column["real_time"],
                    ("PeakMiB" in column) ? $column["PeakMiB"] : "", ("DirectiveMiB" in column) ? $column["DirectiveMiB"] : ""
            }'
}

medians "$BUILD/bench/executor_bench" --benchmark_filter='^(Executor|OdbcFloor)' | awk '
    { time[$1] = $2; peak[$1] = $3; size[$1] = $4 }
    function row(label, a, b) {
        if ((a in time) && (b in time) && time[b] > 0)
            printf "%-58s %9.0f ms %9.0f ms %6.2fx\n", label, time[a], time[b], time[a] / time[b]
    }
    function memory(label, a) {
        if ((a in peak) && size[a] > 0)
            printf "%-58s %9.0f MiB for %5.1f MiB %6.2fx\n", label, peak[a], size[a], peak[a] / size[a]
    }
    END {
        s = "rows:100000/identity:"
        row("executor, SQLite, 100k inserts / C floor", "ExecutorSQLite/" s "0", "OdbcFloorSQLite/" s "0")
        row("the same with the identity read back / C floor", "ExecutorSQLite/" s "1", "OdbcFloorSQLite/" s "1")
        row("the same with logging / without logging", "ExecutorSQLiteLogged/" s "1", "ExecutorSQLite/" s "1")
        row("inserts with logging / without logging", "ExecutorSQLiteLogged/" s "0", "ExecutorSQLite/" s "0")
        row("executor, PostgreSQL, 100k inserts / C floor", "ExecutorPostgreSQL/" s "0", "OdbcFloorPostgreSQL/" s "0")
        row("  / C floor without savepoints", "ExecutorPostgreSQL/" s "0", "OdbcFloorPostgreSQLWithoutSavepoints/" s "0")
        row("PostgreSQL with the identity / C floor", "ExecutorPostgreSQL/" s "1", "OdbcFloorPostgreSQL/" s "1")
        row("  / C floor without savepoints", "ExecutorPostgreSQL/" s "1", "OdbcFloorPostgreSQLWithoutSavepoints/" s "1")
        memory("executor peak memory, 100k inserts / directive", "ExecutorSQLite/" s "0")
        memory("  with the identity", "ExecutorSQLite/" s "1")
        memory("  logged", "ExecutorSQLiteLogged/" s "1")
    }'

medians "$BUILD/bench/datafile_benchmark" | awk '
    { time[$1] = $2; peak[$1] = $3 }
    END {
        printf "%-58s %9.1f ms %9.1f ms %6.2fx\n", "open and save 1000 classes / read and split", \
            time["OpenAndSave/1000"], time["ReadAndSplitFloor/1000"], time["OpenAndSave/1000"] / time["ReadAndSplitFloor/1000"]
        printf "%-58s %9.1f ms %9.1f ms %6.2fx\n", "open 1000 classes / read and split", \
            time["Open/1000"], time["ReadAndSplitFloor/1000"], time["Open/1000"] / time["ReadAndSplitFloor/1000"]
        printf "%-58s %9.1f MiB\n", "open peak memory above the start, 1000 classes", peak["Open/1000"]
    }'

medians "$BUILD/bench/generate_code_benchmark" --benchmark_filter='FullFolder' | awk '
    { time[$1] = $2 }
    END {
        a = "BM_WriteFilesAsTheRunDoesIntoFullFolder/1000"; b = "BM_WriteSameBytesWithStreamsIntoFullFolder/1000"
        printf "%-58s %9.0f ms %9.0f ms %6.2fx\n", "generation file writing, 1000 classes / plain streams", time[a], time[b], time[a] / time[b]
        printf "%-58s %9.0f ms\n", "open 200 classes and generate into their folder", time["BM_OpenAndGenerateIntoFullFolder/200"]
    }'
