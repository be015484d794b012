#!/usr/bin/env bash
# Builds the library examples of README.md's "Using the libraries" as their
# reader would, from the README's own text: each example with the CMake
# lines shown beside it, and Stellion's also with pkg-config's flags and the
# rpath the README names. No sanitizer flags, so the compiler links as it
# does by default (Debian's with --as-needed). Each program runs without
# LD_LIBRARY_PATH: the installed libraries must find each other.
# Arguments: README.md, the staged prefix, its library folder, a work
# folder, generator, make program, C++ compiler, a SQLite file with a table
# Orders (Customer).
set -euo pipefail
readme=$1 prefix=$2 libdir=$3 work=$4 generator=$5 make_program=$6 compiler=$7 database=$8

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# The indented block after the paragraph that begins with the text.
example_block() {
    awk -v start="$1" '
        state == 0 && index($0, start) == 1 { state = 1; next }
        state == 1 && /^    / { state = 2 }
        state == 2 { if ($0 ~ /^    / || $0 == "") print substr($0, 5); else exit }
    ' "$readme"
}

# Writes <name>.cpp (the example's includes and statements in a main, with
# a form to put controls on when a third argument asks for one) and appends
# the example's CMake lines, for a program of that name, to CMakeLists.txt.
write_example() {
    local name=$1 block form=${3:-}
    block=$(example_block "$2")
    [[ -n $block ]] || fail "README.md has no example after \"$2\""
    grep -E '^(find_package|target_link_libraries)\(' <<<"$block" |
        sed "s/^target_link_libraries(app /add_executable($name $name.cpp)\ntarget_link_libraries($name /" \
            >>"$src/CMakeLists.txt"
    {
        grep '^#include' <<<"$block"
        if [[ -n $form ]]; then
            printf '%s\n' '#include <QApplication>' 'int main(int argc, char** argv) {' \
                '    QApplication application(argc, argv);' '    QWidget window;' '    QWidget* form = &window;'
        else
            echo 'int main() {'
        fi
        grep -Ev '^(find_package|target_link_libraries)\(|^#include' <<<"$block" | sed "s|/data/orders.db|$database|g"
        echo '}'
    } >"$src/$name.cpp"
}

src=$work/readme
mkdir -p "$src"
cat >"$src/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(ReadmeExamples LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 17)
EOF
write_example stellion_readme "Stellion, the executor"
write_example quillet_readme "Quillet, the captioned input box" form
write_example ostra_readme "Ostra, the caption box" form

# Libraries that clang built with the sanitizers call their runtime without
# naming it: clang links it into programs only, so the examples are linked
# with the sanitizers' flags there, and nothing else is added.
runtime_link=()
undefined=$(nm -D --undefined-only "$libdir/libstellion.so")
needed=$(objdump -p "$libdir/libstellion.so")
if [[ $undefined == *' __asan_init'* && ! $needed =~ NEEDED\ +libasan ]]; then
    runtime_link=(-fsanitize=address,undefined)
fi

cmake -S "$src" -B "$work/readme-build" -G "$generator" -DCMAKE_MAKE_PROGRAM="$make_program" \
    -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE= -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_EXE_LINKER_FLAGS="${runtime_link[*]}" \
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >"$work/readme-configure.log" ||
    { cat "$work/readme-configure.log"; fail "the README's examples do not configure"; }
cmake --build "$work/readme-build" >"$work/readme-build.log" ||
    { cat "$work/readme-build.log"; fail "the README's examples do not build"; }
# shellcheck disable=SC2046 # the flags are words
"$compiler" -std=c++17 "$src/stellion_readme.cpp" -o "$work/stellion_readme_pkgconfig" \
    $(PKG_CONFIG_PATH=$libdir/pkgconfig pkg-config --cflags --libs stellion) -Wl,-rpath,"$libdir" "${runtime_link[@]}" ||
    fail "pkg-config's flags with an rpath do not build the README's Stellion example"

# Libraries built with the sanitizers need their runtime loaded first.
preload=$(awk '$1 == "NEEDED" && $2 ~ /^libasan/ { print $2 }' <<<"$needed")
export QT_QPA_PLATFORM=offscreen
run_example() {
    env -u LD_LIBRARY_PATH LD_PRELOAD="$preload" "$1" || fail "the README's example $(basename "$1") does not run"
}
for program in "$work/readme-build/stellion_readme" "$work/stellion_readme_pkgconfig"; do
    sqlite3 "$database" "DELETE FROM Orders"
    run_example "$program"
    rows=$(sqlite3 "$database" "SELECT Customer FROM Orders")
    [[ $rows == "Bea" ]] || fail "$(basename "$program") left \"$rows\" in Orders, not the updated row"
done
run_example "$work/readme-build/quillet_readme"
run_example "$work/readme-build/ostra_readme"
