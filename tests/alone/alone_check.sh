#!/usr/bin/env bash
# The check that each file of a unity batch compiles alone, on a project of
# three files whose batch compiles: the second lacks an include the first
# makes, the third calls a helper of the first. The check must name both,
# then remember the fixed files in the build folder, leave the committed list
# as it is until asked to refresh it, and compile a file again only when what
# it reads changes, also from a copy of the tree in another folder with the
# refreshed list alone, and in a translated locale. Of a target that the
# build leaves out, every file is compiled and one that fails is named.
# Arguments: the repository folder, generator, make program, C++ compiler.
set -euo pipefail
root=$1 generator=$2 make_program=$3 compiler=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

write_project() {
    mkdir -p "$1"
    cat >"$1/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(Alone CXX)
add_library(alone STATIC first.cpp second.cpp third.cpp)
CMAKE
    printf '#pragma once\nstruct Area {\n    int Width;\n    int Height;\n};\n' >"$1/Area.h"
    printf '#include "Area.h"\nnamespace {\nint Twice(int n) { return 2 * n; }\n}\nint FirstArea(const Area& a) { return Twice(a.Width * a.Height); }\n' >"$1/first.cpp"
    printf 'int SecondArea(const Area& a) { return a.Width * a.Height; }\n' >"$1/second.cpp"
    printf '#include "Area.h"\nint ThirdArea(const Area& a) { return Twice(a.Width); }\n' >"$1/third.cpp"
}

# Configures source folder $1 into build folder $2, by the tree's generator or
# by the generator and make program given after them.
configure() {
    cmake -S "$1" -B "$2" -G "${3:-$generator}" -DCMAKE_MAKE_PROGRAM="${4:-$make_program}" \
        -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_UNITY_BUILD=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
}

# Runs the check on source folder $1 and build folder $2, with the committed
# list $work/alone.sums and further options; its output in $work/out.
check() {
    local source=$1 build=$2
    shift 2
    python3 "$root/scripts/alone.py" --source "$source" --sums "$work/alone.sums" "$@" "$build" >"$work/out" 2>&1
}

expect_summary() {
    grep -qF "$1" "$work/out" || fail "expected \"$1\"; the check said: $(cat "$work/out")"
}

write_project "$work/src"
configure "$work/src" "$work/build"
cmake --build "$work/build" >/dev/null || fail "the batch of the three files does not compile"

if check "$work/src" "$work/build"; then
    fail "the check passed files that compile only in their batch: $(cat "$work/out")"
fi
for file in second.cpp third.cpp; do
    grep -qF "FAILED: the file above compiles only inside its unity batch: $work/src/$file" "$work/out" ||
        fail "the check does not name $file: $(cat "$work/out")"
done
expect_summary "2 files to compile alone: 0 known to compile alone, 2 compiled alone, 2 failed."

sed -i '1i #include "Area.h"' "$work/src/second.cpp"
sed -i 's/Twice(a.Width)/2 * a.Width/' "$work/src/third.cpp"
check "$work/src" "$work/build" || fail "the fixed files fail: $(cat "$work/out")"
expect_summary "0 known to compile alone, 2 compiled alone, 0 failed."
[[ ! -e $work/alone.sums ]] || fail "a plain run wrote the committed list: $(cat "$work/alone.sums")"
[[ $(wc -l <"$work/build/alone.sums") -eq 2 ]] || fail "the build folder's list holds not two digests"

check "$work/src" "$work/build" || fail "the second run fails: $(cat "$work/out")"
expect_summary "2 known to compile alone, 0 compiled alone, 0 failed."
expect_summary "2 of the files that passed are not in $work/alone.sums; --update adds them."

check "$work/src" "$work/build" --update || fail "the refresh fails: $(cat "$work/out")"
expect_summary "2 known to compile alone, 0 compiled alone, 0 failed."
[[ $(wc -l <"$work/alone.sums") -eq 2 ]] || fail "the refreshed list holds not two digests: $(cat "$work/alone.sums")"
! grep -q "not in" "$work/out" || fail "the refresh reports files missing from the list: $(cat "$work/out")"
cp "$work/alone.sums" "$work/refreshed.sums"

# The same tree elsewhere reads the same files: with the committed list alone
# nothing compiles.
cp -r "$work/src" "$work/moved"
configure "$work/moved" "$work/moved-build"
check "$work/moved" "$work/moved-build" || fail "the moved tree fails: $(cat "$work/out")"
expect_summary "2 known to compile alone, 0 compiled alone, 0 failed."
! grep -q "not in" "$work/out" || fail "the committed list is current, yet the check says not: $(cat "$work/out")"

# A header both files read changes: both compile again, and the committed
# list stays as it was.
printf '#pragma once\nstruct Area {\n    long Width;\n    long Height;\n};\n' >"$work/src/Area.h"
check "$work/src" "$work/build" || fail "the changed header fails: $(cat "$work/out")"
expect_summary "0 known to compile alone, 2 compiled alone, 0 failed."
cmp -s "$work/alone.sums" "$work/refreshed.sums" || fail "a plain run changed the committed list"

# A target that the build leaves out, as ./test leaves out the benchmarks:
# every file of it is compiled, the first of its batch too, and the one
# that does not compile is named. The check learns what the default build
# makes from Ninja, with which ./test builds; by another generator it takes
# every target for built. So this project is built with Ninja, whichever
# generator builds the tree.
ninja=$make_program
if [[ $generator != Ninja ]]; then
    ninja=$(command -v ninja) || fail "the case of a target the build leaves out needs ninja (Debian's ninja-build)"
fi
mkdir -p "$work/skipped"
cat >"$work/skipped/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(Skipped CXX)
add_library(built STATIC built.cpp)
add_executable(skipped EXCLUDE_FROM_ALL first.cpp second.cpp)
CMAKE
printf 'int Built() { return 1; }\n' >"$work/skipped/built.cpp"
printf 'int First() { return Missing(); }\n' >"$work/skipped/first.cpp"
printf 'int main() { return 0; }\n' >"$work/skipped/second.cpp"
configure "$work/skipped" "$work/skipped-build" Ninja "$ninja"
cmake --build "$work/skipped-build" >/dev/null || fail "the built target does not build"
if check "$work/skipped" "$work/skipped-build"; then
    fail "the check passed a file of a target the build left out that does not compile: $(cat "$work/out")"
fi
grep -qF "FAILED: the file above does not compile: $work/skipped/first.cpp" "$work/out" ||
    fail "the check does not name first.cpp of the target left out: $(cat "$work/out")"
expect_summary "2 files to compile alone: 0 known to compile alone, 2 compiled alone, 1 failed."
printf 'int First() { return 1; }\n' >"$work/skipped/first.cpp"
check "$work/skipped" "$work/skipped-build" || fail "the fixed target left out fails: $(cat "$work/out")"
expect_summary "2 files to compile alone: 1 known to compile alone, 1 compiled alone, 0 failed."

# A target with a precompiled header: each file read alone leaves the header
# out, so a file that uses what only the header brings in is named, with GCC
# and with clang, which read the header by other flags.
mkdir -p "$work/precompiled"
cat >"$work/precompiled/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(Precompiled CXX)
add_library(precompiled STATIC first.cpp second.cpp)
target_precompile_headers(precompiled PRIVATE Area.h)
CMAKE
printf '#pragma once\nstruct Area {\n    int Width;\n};\n' >"$work/precompiled/Area.h"
printf '#include "Area.h"\nint First(const Area& a) { return a.Width; }\n' >"$work/precompiled/first.cpp"
printf 'int Second(const Area& a) { return a.Width; }\n' >"$work/precompiled/second.cpp"
for each in "$compiler" "$(command -v clang++ || true)"; do
    [[ -n $each ]] || continue
    cmake -S "$work/precompiled" -B "$work/precompiled-build" -G "$generator" -DCMAKE_MAKE_PROGRAM="$make_program" \
        -DCMAKE_CXX_COMPILER="$each" -DCMAKE_UNITY_BUILD=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
    cmake --build "$work/precompiled-build" >/dev/null || fail "the target with a precompiled header does not build"
    if check "$work/precompiled" "$work/precompiled-build"; then
        fail "with $each the check passed a file that compiles only with the precompiled header: $(cat "$work/out")"
    fi
    grep -qF "FAILED: the file above compiles only inside its unity batch: $work/precompiled/second.cpp" "$work/out" ||
        fail "with $each the check does not name second.cpp: $(cat "$work/out")"
    rm -rf "$work/precompiled-build"
done

# With the compiler's messages in German (gcc-12-locales) the check still
# reads them: it compiles the file that changed and names it.
export LANGUAGE=de LC_ALL=C.UTF-8
[[ $("$compiler" -xc++ -E -v - </dev/null 2>&1) == *'Suche für'* ]] ||
    fail "the compiler does not speak German with LANGUAGE=de; is gcc-12-locales installed?"
sed -i '1d' "$work/moved/second.cpp"
if check "$work/moved" "$work/moved-build"; then
    fail "the check in German passed a file that compiles only in its batch: $(cat "$work/out")"
fi
grep -qF "FAILED: the file above compiles only inside its unity batch: $work/moved/second.cpp" "$work/out" ||
    fail "the check in German does not name second.cpp: $(cat "$work/out")"
expect_summary "2 files to compile alone: 1 known to compile alone, 1 compiled alone, 1 failed."
