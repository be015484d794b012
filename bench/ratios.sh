#!/usr/bin/env bash
# Runs the benchmarks of the speed-and-memory table in one paired run: every
# benchmark repeated, the repetitions interleaved in random order, and prints
# each row's median times and their ratio. Times on a shared machine are
# noisy; pin the run with taskset and compare ratios, not seconds.
#
# Usage: bench/ratios.sh [Release build folder, default build/bench] [repetitions, default 5]
# It builds nothing: build executor_bench, many_callers_bench, first_connect_bench, database_size_bench, pooled_memory_bench,
# datafile_benchmark, generate_code_benchmark, unattended_run_benchmark and catalogue_benchmark
# first (the catalogue's row needs the sqlite3 program).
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

# Median real time in milliseconds and the median counters, by benchmark
# name: "name time cpu=processor-time counter=value ...".
medians() {
    "$@" --benchmark_min_time=0.5 --benchmark_repetitions="$REPETITIONS" --benchmark_enable_random_interleaving=true \
        --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
        awk -F, -v once="$((REPETITIONS == 1))" 'NR == 1 { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); column[i] = $i; at[$i] = i }; next }
            # One repetition has no aggregates: its only row is the median.
            $1 ~ /_median"?$/ || once {
                name = $1; gsub(/"/, "", name); sub(/_median$/, "", name); sub(/\/real_time$/, "", name)
                sub(/\/iterations:[0-9]+$/, "", name)
                line = name " " $at["real_time"] " cpu=" $at["cpu_time"]
                for (i = at["error_message"] + 1; i <= NF; i++) if ($i != "") line = line " " column[i] "=" $i
                print line
            }'
}

# Reads the lines of medians into time[name] and counter[name, counter].
READ='{ time[$1] = $2; for (i = 3; i <= NF; i++) { split($i, pair, "="); counter[$1, pair[1]] = pair[2] } }
    # A section of longer labels sets width.
    function row(label, a, b) {
        if ((a in time) && (b in time) && time[b] > 0)
            printf "%-" (width ? width : 58) "s %9.1f ms %9.1f ms %6.2fx\n", label, time[a], time[b], time[a] / time[b]
    }
    # The ratio of a to times the time of b: 1.00x where a job of times the
    # size takes times as long.
    function scaled(label, a, b, times) {
        if ((a in time) && (b in time) && time[b] > 0)
            printf "%-58s %9.1f ms %9.1f ms %6.2fx\n", label, time[a], times * time[b], time[a] / (times * time[b])
    }
    function cpu(label, a, b) {
        if (((a, "cpu") in counter) && ((b, "cpu") in counter) && counter[b, "cpu"] > 0)
            printf "%-58s %9.1f ms %9.1f ms %6.2fx\n", label, counter[a, "cpu"], counter[b, "cpu"],
                counter[a, "cpu"] / counter[b, "cpu"]
    }
    function memory(label, name, used, size) {
        if (((name, used) in counter) && counter[name, size] > 0)
            printf "%-58s %9.1f MiB for %5.1f MiB %6.2fx\n", label, counter[name, used], counter[name, size],
                counter[name, used] / counter[name, size]
    }'

echo "Load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"

medians "$BUILD/bench/executor_bench" --benchmark_filter='^(Executor|OdbcFloor)' | awk "$READ"'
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
        memory("executor memory rise, 100k inserts / directive", "ExecutorSQLite/" s "0", "RiseMiB", "DirectiveMiB")
        memory("  with the identity", "ExecutorSQLite/" s "1", "RiseMiB", "DirectiveMiB")
        memory("  logged", "ExecutorSQLiteLogged/" s "1", "RiseMiB", "DirectiveMiB")
        memory("process peak, 100k inserts / directive", "ExecutorSQLite/" s "0", "PeakMiB", "DirectiveMiB")
    }'

# The short calls again on a driver list with the driver manager's pooling
# on, their names marked "Pooled". Only a pooled call hands its session on, so
# the plain ODBC calls that reset it run pooled only.
POOLED=$BUILD/bench/odbc-pooled
mkdir -p "$POOLED"
{ printf '[ODBC]\nPooling=Yes\n\n'; cat "$BUILD/tests/support/odbc/odbcinst.ini"; } >"$POOLED/odbcinst.ini"
: >"$POOLED/odbc.ini"
short_calls() {
    medians "$BUILD/bench/many_callers_bench" --benchmark_filter='^Callers(Stellion|Odbc)(Ending)?(SQLite|PostgreSQL)/'
    HALVEK_TEST_ODBCSYSINI=$POOLED medians "$BUILD/bench/many_callers_bench" | sed 's/^/Pooled/'
}

# Each thread makes 8 calls. The executor's call is an AddNew of one row
# (connect, its table's look-up, one INSERT on autocommit, and pooled the
# hand-back that resets the session); plain ODBC's call connects and sends one
# INSERT on autocommit, and pooled on PostgreSQL a second floor sends DISCARD
# ALL after it. The speed-up from one thread to N: N times one thread's time
# over N threads' time, of the executor and of plain ODBC.
short_calls | awk "$READ"'
    BEGIN {
        width = 128
        executor = "executor: AddNew of one row"
        plain = "plain ODBC: connect, INSERT on autocommit"
    }
    function threads(n) {
        return n == 1 ? "1 thread" : n " threads"
    }
    function speedup(label, kind, n,    a1, an, o1, on) {
        a1 = "CallersStellion" kind "/threads:1"; an = "CallersStellion" kind "/threads:" n
        o1 = "CallersOdbc" kind "/threads:1"; on = "CallersOdbc" kind "/threads:" n
        if ((a1 in time) && (an in time) && (o1 in time) && (on in time))
            printf "%-" width "s %8.2fx %8.2fx %9.2fx\n", label, n * time[a1] / time[an], n * time[o1] / time[on],
                (n * time[a1] / time[an]) / (n * time[o1] / time[on])
    }
    # The executor against the floor that resets its session, and beside it
    # against the lightest floor.
    function pooled(label, a, b, c) {
        if ((a in time) && (b in time) && (c in time) && time[b] > 0 && time[c] > 0)
            printf "%-" width "s %9.1f ms %9.1f ms %6.2fx %9.1f ms %6.2fx\n", label, time[a], time[b],
                time[a] / time[b], time[c], time[a] / time[c]
    }
    END {
        print "speed-up from 1 thread of the executor, of plain ODBC, and their ratio"
        for (n = 4; n <= 16; n *= 4) {
            speedup("speed-up, SQLite (a file each), " threads(n) ", " executor " / " plain, "SQLite", n)
            speedup("speed-up, PostgreSQL, " threads(n) ", " executor " / " plain, "PostgreSQL", n)
        }
        print "8 short calls a thread: executor, plain ODBC, ratio (goal: at most 2x)"
        for (n = 1; n <= 16; n *= 4) {
            row("SQLite, " threads(n) ", " executor " / " plain, "CallersStellionSQLite/threads:" n,
                "CallersOdbcSQLite/threads:" n)
            row("PostgreSQL, " threads(n) ", " executor " / " plain, "CallersStellionPostgreSQL/threads:" n,
                "CallersOdbcPostgreSQL/threads:" n)
        }
        print "a data source with a connect-time statement, 8 calls a thread: executor, plain ODBC, ratio (goal: at most 2x)"
        for (n = 1; n <= 16; n *= 4) {
            row("PostgreSQL, " threads(n) ", " executor " / " plain, "CallersStellionEndingPostgreSQL/threads:" n,
                "CallersOdbcEndingPostgreSQL/threads:" n)
            row("pooled, each session ended after its call, " threads(n) ", " executor " / " plain " (unpooled)",
                "PooledCallersStellionEndingPostgreSQL/threads:" n, "CallersOdbcEndingPostgreSQL/threads:" n)
        }
        print "pooled: executor, the floor that resets, ratio (goal on PostgreSQL: at most 2.5x), the lightest floor, ratio"
        for (n = 1; n <= 16; n *= 4) {
            # SQLite has no statement that resets a connection, and the plain
            # ODBC INSERT sets nothing in it: the lightest floor is the one that resets.
            pooled("pooled SQLite, " threads(n) ", " executor ", hand-back / " plain " (no reset)",
                "PooledCallersStellionSQLite/threads:" n, "PooledCallersOdbcSQLite/threads:" n,
                "PooledCallersOdbcSQLite/threads:" n)
            pooled("pooled PostgreSQL, " threads(n) ", " executor ", hand-back / " plain ", DISCARD ALL",
                "PooledCallersStellionPostgreSQL/threads:" n, "PooledCallersOdbcResettingPostgreSQL/threads:" n,
                "PooledCallersOdbcPostgreSQL/threads:" n)
        }
        print "pooled PostgreSQL: executor, plain ODBC sending the same statements, ratio (goal: at most 1.5x)"
        for (n = 1; n <= 16; n *= 4)
            row("pooled PostgreSQL, " threads(n) ", " executor ", hand-back / plain ODBC: connect, the look-up, the " \
                "column read, INSERT, DISCARD ALL", "PooledCallersStellionPostgreSQL/threads:" n,
                "PooledCallersOdbcSameStatementsPostgreSQL/threads:" n)
    }'

# A call on a database of 2,000 tables more than its own (otherN, or
# orderlines_N, whose names begin as its table's), against the same
# call with its table alone and what plain ODBC's call gained there (a SQLite
# connect reads the whole schema, whatever the program); and a pooled AddNew on a
# table of a million rows under a row-level policy against one of a hundred.
# Each 8 calls from one thread, without pooling and with it.
database_size() {
    medians "$BUILD/bench/database_size_bench"
    HALVEK_TEST_ODBCSYSINI=$POOLED medians "$BUILD/bench/database_size_bench" | sed 's/^/Pooled/'
}
database_size | awk "$READ"'
    BEGIN { width = 70 }
    # The call with 2,000 tables more (more or alike) against the call with
    # its table alone and what plain ODBC'"'"'s call gained there (none where it lost).
    function grown(label, name, odbc, more,    a, b, o, p, gained) {
        a = name "/" more ":2000"; b = name "/more:0"; o = odbc "/" more ":2000"; p = odbc "/more:0"
        if ((a in time) && (b in time) && (o in time) && (p in time) && time[b] > 0) {
            gained = time[o] > time[p] ? time[o] - time[p] : 0
            printf "%-70s %9.1f ms %9.1f ms %9.1f ms %6.2fx\n", label, time[a], time[b], gained,
                time[a] / (time[b] + gained)
        }
    }
    END {
        print "2,000 tables more: the call, with its table alone, plain ODBC'"'"'s call'"'"'s gain, ratio of the first to the sum of the others (goal: at most 1.1x)"
        split("AddNew AddNewOtherCase Update Delete ExecuteSP", calls, " ")
        split("AddNew,AddNew naming OrderLines,Update,Delete,ExecuteSP", labels, ",")
        for (alike = 0; alike <= 1; alike++) {
            if (alike)
                print "the same, the 2,000 tables named orderlines_N, as the calls'"'"' table orderlines begins"
            for (pooled = 0; pooled <= 1; pooled++) {
                prefix = pooled ? "Pooled" : ""
                for (d = 1; d <= 2; d++) {
                    database = d == 1 ? "SQLite" : "PostgreSQL"
                    for (c = 1; c <= 5; c++)
                        grown((pooled ? "pooled " : "") database ", 8 calls of " labels[c],
                            prefix "Tables" database "/" calls[c], prefix "Tables" database "/PlainOdbc",
                            alike ? "alike" : "more")
                }
            }
        }
        print "a table of a million rows under a policy / of a hundred (goal pooled: at most 1.1x)"
        row("PostgreSQL, 8 AddNew calls", "PolicyPostgreSQL/AddNew/rows:1000000", "PolicyPostgreSQL/AddNew/rows:100")
        row("pooled PostgreSQL, 8 AddNew calls", "PooledPolicyPostgreSQL/AddNew/rows:1000000",
            "PooledPolicyPostgreSQL/AddNew/rows:100")
    }'

# A long-lived process on pooled connections: the rise of its resident size
# over 10,000 calls after the first 1,000, and over 100,000 Retrieves, each
# through a connection string of its own or all through one, measured once.
REPETITIONS=1 medians "$BUILD/bench/pooled_memory_bench" | awk "$READ"'
    function rise(label, name) {
        if ((name, "RiseMiB") in counter)
            printf "%-58s %9.1f MiB (goal: at most 5 MiB)\n", label, counter[name, "RiseMiB"]
    }
    END {
        rise("resident rise, 10,000 pooled calls after 1,000, SQLite", "PooledCalls/SQLite")
        rise("resident rise, 10,000 pooled calls after 1,000, PostgreSQL", "PooledCalls/PostgreSQL")
        rise("resident rise, 100,000 Retrieves through new strings", "RetrievesThroughStrings/EverNew")
        rise("  through one string", "RetrievesThroughStrings/One")
    }'

# A process's first connect gives the driver the data source's name, as plain
# ODBC does, and so costs what plain ODBC's costs, however many data sources
# the user's odbc.ini lists.
medians "$BUILD/bench/first_connect_bench" | awk "$READ"'
    END {
        row("a process'"'"'s first connect / plain ODBC'"'"'s, 160 data sources (goal: at most 1.1x)",
            "FirstConnect/sources:160", "PlainFirstConnect/sources:160")
        row("  one data source", "FirstConnect/sources:1", "PlainFirstConnect/sources:1")
        row("a process'"'"'s first connect, 160 data sources / one", "FirstConnect/sources:160",
            "FirstConnect/sources:1")
        row("  plain ODBC'"'"'s first connect, 160 data sources / one", "PlainFirstConnect/sources:160",
            "PlainFirstConnect/sources:1")
    }'

medians "$BUILD/bench/datafile_benchmark" | awk "$READ"'
    END {
        row("open and save 1000 classes / read and split", "OpenAndSave/1000", "ReadAndSplitFloor/1000")
        row("open 1000 classes / read and split", "Open/1000", "ReadAndSplitFloor/1000")
        cpu("  processor time of open and save / of the floor", "OpenAndSave/1000", "ReadAndSplitFloor/1000")
        cpu("  processor time of the open / of the floor", "Open/1000", "ReadAndSplitFloor/1000")
        memory("open, rise of the peak, 1000 classes / file", "Open/1000", "PeakMiB", "FileMiB")
        memory("  of it the opened model / file", "Open/1000", "ModelMiB", "FileMiB")
    }'

medians "$BUILD/bench/generate_code_benchmark" \
    --benchmark_filter='(WriteFilesAsTheRunDoes|WriteSameBytesWithStreams)IntoFullFolder|GenerateIntoEmptyFolder/[0-9]*000$' |
    awk "$READ"'
    END {
        row("generation file writing, 1000 classes / plain streams", "BM_WriteFilesAsTheRunDoesIntoFullFolder/1000",
            "BM_WriteSameBytesWithStreamsIntoFullFolder/1000")
        scaled("generation, 10,000 classes / 10 times 1,000 classes", "BM_GenerateIntoEmptyFolder/10000",
            "BM_GenerateIntoEmptyFolder/1000", 10)
    }'

medians "$BUILD/bench/catalogue_benchmark" --benchmark_filter='^(CatalogueReads|Sqlite3Program)$' | awk "$READ"'
    END {
        row("catalogue of 1000 SQLite tables / the sqlite3 program", "CatalogueReads", "Sqlite3Program")
    }'

medians "$BUILD/bench/unattended_run_benchmark" | awk "$READ"'
    END {
        a = "BM_UnattendedRunOfTheProgram/classes:200/full:1"
        row("whole program, 200 classes into their folder / in process", a, "BM_OpenAndGenerateInProcess/classes:200/full:1")
        row("  / the program on a project without classes", a, "BM_UnattendedRunOfTheProgram/classes:0/full:1")
        row("whole program, 1000 classes into an empty folder / in process",
            "BM_UnattendedRunOfTheProgram/classes:1000/full:0", "BM_OpenAndGenerateInProcess/classes:1000/full:0")
    }'
