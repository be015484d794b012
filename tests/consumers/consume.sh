#!/usr/bin/env bash
# Installs the build, staged with DESTDIR, and uses the staged tree as another
# project would: its CMake packages build three programs (and every header as
# C++17 and C++20), its pkg-config file builds one, and each program runs.
# Also checks the SONAME links, that no installed text names the source or
# build tree, and the program's desktop entry, icon and file type.
# Arguments: build folder, source folder, generator, make program, C++
# compiler, compile flags, link flags.
set -euo pipefail
build_dir=$1 source_dir=$2 generator=$3 make_program=$4 compiler=$5 compile_flags=$6 link_flags=$7

work=$(mktemp -d "${TMPDIR:-/tmp}/halvek-consumers.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

DESTDIR=$work/stage cmake --install "$build_dir" --prefix /opt/halvek >"$work/install.log"
prefix=$work/stage/opt/halvek
libdir=$(dirname "$(find "$prefix" -name libstellion.so -print -quit)")
[[ -n $libdir && $libdir != . ]] || fail "libstellion.so is not installed"

for library in stellion.so.1 quillex.so.8 ostra.so.3; do
    [[ -L $libdir/lib${library%.*} && -L $libdir/lib$library ]] || fail "lib$library lacks its SONAME links"
done
if grep -rlF -e "$source_dir" -e "$build_dir" --include='*.cmake' --include='*.pc' --include='*.h' "$prefix"; then
    fail "installed files name the source or build tree"
fi

share=$prefix/share
desktop-file-validate "$share/applications/halvek.desktop" || fail "the desktop entry is not valid"
mime_type=$(sed -n 's/^MimeType=\([^;]*\);$/\1/p' "$share/applications/halvek.desktop")
grep -q "<mime-type type=\"$mime_type\">" "$share/mime/packages/halvek.xml" || fail "no file type $mime_type"
grep -q '<glob pattern="\*.jov"/>' "$share/mime/packages/halvek.xml" || fail "the file type does not name .jov"
[[ -f $share/icons/hicolor/scalable/apps/halvek.svg ]] || fail "no icon"
[[ -x $prefix/bin/halvek ]] || fail "no program"

# The consumer project is copied out, so it sees only the staged tree.
cp -r "$source_dir/tests/consumers" "$work/src"
(cd "$prefix/include" && find . -name '*.h' | sort | sed 's|^\./\(.*\)|#include <\1>|') >"$work/src/all_headers.cpp"
cmake -S "$work/src" -B "$work/build" -G "$generator" -DCMAKE_MAKE_PROGRAM="$make_program" \
    -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_CXX_FLAGS="$compile_flags" -DCMAKE_EXE_LINKER_FLAGS="$link_flags" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >"$work/configure.log" ||
    { cat "$work/configure.log"; fail "the consumers do not configure"; }
cmake --build "$work/build" || fail "the consumers do not build"

export PKG_CONFIG_PATH=$libdir/pkgconfig
# shellcheck disable=SC2046,SC2086 # the flags are words
"$compiler" -std=c++17 $compile_flags "$work/src/stellion_consumer.cpp" -o "$work/stellion_pkgconfig" \
    $(pkg-config --cflags --libs stellion) $link_flags || fail "pkg-config's flags do not build"
pkg-config --exists --print-errors quillet ostra || fail "pkg-config does not find the control libraries"

sqlite3 "$work/orders.db" "CREATE TABLE Orders (Customer VARCHAR(20))"
export XDG_STATE_HOME=$work/state QT_QPA_PLATFORM=offscreen
"$work/build/stellion_consumer" "$work/orders.db"
sqlite3 "$work/orders.db" "DELETE FROM Orders"
LD_LIBRARY_PATH=$libdir "$work/stellion_pkgconfig" "$work/orders.db"
"$work/build/quillet_consumer"
"$work/build/ostra_consumer"
