#!/usr/bin/env bash
# Builds executor_tests under the thread sanitizer, in a build folder of its own
# that ./test does not make (it does not fit ./test's time on two cores), and
# runs its fork and many-caller cases there against the tests' private
# PostgreSQL. Each process's reports go to a file of its own in the report
# folder; the run fails when a case fails or any report was written.
#
# Usage: scripts/thread_sanitizer.sh [build folder, default build/tsan] [report folder, default <build>/tsan-reports]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build/tsan}
REPORTS=${2:-$BUILD/tsan-reports}
CASES='*ForkAtFirstCalls*:*ForkStorm*:*ForkedWorkers*:*OutlivingChild*:*ManyCallers*:*SharedFile*'

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug -DHALVEK_SANITIZE=OFF -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 \
    -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_C_FLAGS=-fsanitize=thread \
    -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread \
    -DCMAKE_MODULE_LINKER_FLAGS=-fsanitize=thread -DHALVEK_BENCHMARKS_IN_ALL=OFF >/dev/null
cmake --build "$BUILD" --target executor_tests -j4

source "$ROOT/scripts/common.sh"
source "$ROOT/scripts/postgres.sh"
trap halvek_stop_postgres EXIT
halvek_start_postgres >&2

rm -rf "$REPORTS"
mkdir -p "$REPORTS"
status=0
TSAN_OPTIONS="log_path=$REPORTS/report" "$BUILD/tests/executor/executor_tests" --gtest_filter="$CASES" || status=$?
if compgen -G "$REPORTS/report.*" >/dev/null; then
    echo "thread_sanitizer.sh: the thread sanitizer reported, in $REPORTS" >&2
    status=1
fi
exit "$status"
