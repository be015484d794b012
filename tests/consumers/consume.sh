#!/usr/bin/env bash
# Installs the build, staged with DESTDIR, and uses the staged tree as another
# project would: its CMake packages build the programs of this folder, its
# pkg-config files and plain compiler flags build more, and each program
# runs. Also checks the install components, the SONAME links, the exported
# symbols against the lists in symbols/, that every library resolves all of
# its symbols, that no installed text names the source or build tree, that
# every header compiles alone as C++17 and with the others as C++20 (and
# stops plainly below C++17), and the program's desktop entry, icon, file
# type and manual page.
# Arguments: build folder, source folder, generator, make program, C++
# compiler, compile flags, link flags.
set -euo pipefail
build_dir=$1 source_dir=$2 generator=$3 make_program=$4 compiler=$5 compile_flags=$6 link_flags=$7
here=$source_dir/tests/consumers

work=$(mktemp -d "${TMPDIR:-/tmp}/halvek-consumers.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAILED: $*" >&2
    exit 1
}
started=$SECONDS

DESTDIR=$work/stage cmake --install "$build_dir" --prefix /opt/halvek >"$work/install.log"
prefix=$work/stage/opt/halvek
libdir=$(dirname "$(find "$prefix" -name libstellion.so -print -quit)")
[[ -n $libdir && $libdir != . ]] || fail "libstellion.so is not installed"
share=$prefix/share
libraries=(halvekbase.so.1 stellion.so.2 quillex.so.8 ostra.so.3)

# The components split the tree as a distribution's packages do.
for component in Runtime Development Program; do
    DESTDIR=$work/$component cmake --install "$build_dir" --prefix /opt/halvek --component "$component" >/dev/null
done
runtime_files=$(cd "$work/Runtime/opt/halvek" && find . -type f -o -type l | sort)
[[ $(grep -cv -e '/lib[a-z]*\.so\.[0-9.]*$' -e '^\./share/doc/[^/]*/copyright$' <<<"$runtime_files") == 0 ]] ||
    fail "the Runtime component holds more than the libraries and their notices: $runtime_files"
[[ $(wc -l <<<"$runtime_files") == 9 ]] || fail "the Runtime component lacks a library or the notices: $runtime_files"
[[ -f $work/Development/opt/halvek/include/stellion/CSProcess.h && -L $work/Development/opt/halvek/${libdir#"$prefix"/}/libstellion.so ]] ||
    fail "the Development component lacks the headers or the links"
[[ -x $work/Program/opt/halvek/bin/halvek && ! -e $work/Program/opt/halvek/include ]] ||
    fail "the Program component is not the program alone"
manual=$work/Program/opt/halvek/share/man/man1/halvek.1
[[ -f $manual ]] || fail "the Program component lacks the manual page"
manual_warnings=$(groff -man -Tutf8 -ww -z "$manual" 2>&1) || fail "the manual page does not format"
[[ -z $manual_warnings ]] || fail "the manual page formats with warnings: $manual_warnings"

for library in "${libraries[@]}"; do
    [[ -L $libdir/lib${library%.*} && -L $libdir/lib$library ]] || fail "lib$library lacks its SONAME links"
    [[ $(objdump -p "$libdir/lib$library" | awk '$1 == "SONAME" { print $2 }') == "lib$library" ]] ||
        fail "lib$library has another SONAME"
    # The sanitizers' own entry points are left out: clang links their runtime
    # into the program that loads the library, not into the library.
    if LD_LIBRARY_PATH=$libdir ldd -r "$libdir/lib$library" 2>&1 | grep -E 'undefined symbol|not found' |
        grep -Ev 'undefined symbol: __(asan|ubsan|lsan)_'; then
        fail "lib$library does not resolve all its symbols"
    fi
    # What the library exports, demangled, one symbol a line; the linker's
    # and the sanitizers' own symbols are left out, and so are the local ones
    # that clang's objects leave in the dynamic symbol table (nm's lower-case
    # types), which no program can bind to.
    name=${library%%.*}
    nm -DC --defined-only "$libdir/lib$library" | sed -n 's/^[0-9a-f]* [A-Z] //p' |
        grep -Ev '^(__bss_start|_edata|_end|_init|_fini|__odr_asan\..*)$' | LC_ALL=C sort -u >"$work/$name.symbols"
    diff -u "$here/symbols/$name.txt" "$work/$name.symbols" || fail "lib$library exports other symbols than symbols/$name.txt"
done
# Nothing that only the tests use is installed or exported.
if grep -rlw AboutServices "$prefix/include" || nm -DC --defined-only "$libdir"/libostra.so.3 | grep -w AboutServices; then
    fail "the test seam ostra::AboutServices is installed or exported"
fi
# Each library is linked against the C library and finds the libraries of
# this tree it needs beside itself, whatever the program's own search path.
# The headers are read whole first: a grep that stops at its match would
# end objdump with SIGPIPE, which pipefail counts as a failure.
for library in "${libraries[@]}"; do
    headers=$(objdump -p "$libdir/lib$library")
    grep -qE 'NEEDED +libc\.so\.' <<<"$headers" || fail "lib$library is not linked against libc"
    [[ $library == halvekbase* ]] && continue
    [[ $(awk '$1 == "RUNPATH" { print $2 }' <<<"$headers") == "\$ORIGIN" ]] ||
        fail "lib$library does not find its libraries beside itself (RUNPATH \$ORIGIN)"
done
# pugixml's licence asks for its notice beside every copy of libstellion.
copyright=$work/Runtime/opt/halvek/share/doc/Halvek/copyright
for line in 'Copyright (c) 2006-2022 Arseny Kapoulkine' 'Permission is hereby granted'; do
    grep -qF "$line" "$copyright" || fail "the Runtime component lacks pugixml's licence notice"
done
if grep -rlF -e "$source_dir" -e "$build_dir" --include='*.cmake' --include='*.pc' --include='*.h' "$prefix"; then
    fail "installed files name the source or build tree"
fi
for binary in "$libdir"/lib*.so.*.* "$prefix/bin/halvek"; do
    if objdump -p "$binary" | grep -E 'R(UN)?PATH' | grep -F -e "$source_dir" -e "$build_dir"; then
        fail "$binary searches the build tree"
    fi
done

desktop-file-validate "$share/applications/halvek.desktop" || fail "the desktop entry is not valid"
xmllint --noout "$share/mime/packages/halvek.xml" || fail "the file type is not well-formed"
mime_type=$(sed -n 's/^MimeType=\([^;]*\);$/\1/p' "$share/applications/halvek.desktop")
XDG_DATA_DIRS=$share update-mime-database "$share/mime"
touch "$work/Orders.jov"
found_type=$(XDG_DATA_DIRS=$share XDG_DATA_HOME=$work/data XDG_CURRENT_DESKTOP= xdg-mime query filetype "$work/Orders.jov")
[[ $found_type == "$mime_type" ]] || fail "a .jov file is $found_type, not $mime_type"
# The type's name is case-sensitive, as Halvek's own reading of ".jov" is: the
# program takes ORDERS.JOV for an output folder. GLib honours the glob's case
# (the mimetype program behind xdg-mime folds every name to lower case), and
# tells an empty file by its content, so the files hold a line.
for name in Orders.jov ORDERS.JOV Orders.Jov; do
    echo "[Project]" >"$work/$name"
    found_type=$(GIO_USE_VFS=local XDG_DATA_DIRS=$share XDG_DATA_HOME=$work/data gio info -a standard::content-type \
        "$work/$name" | sed -n 's/^ *standard::content-type: //p')
    if [[ $name == *.jov ]]; then
        [[ $found_type == "$mime_type" ]] || fail "$name is $found_type, not $mime_type"
    else
        [[ $found_type != "$mime_type" ]] || fail "$name is taken for a project, $mime_type"
    fi
done
[[ -f $share/icons/hicolor/scalable/apps/halvek.svg ]] || fail "no icon"
xmllint --noout "$share/icons/hicolor/scalable/apps/halvek.svg" || fail "the icon is not well-formed"
[[ -x $prefix/bin/halvek ]] || fail "no program"

# Every header alone as C++17, and all together as C++20, with the prefix's
# include folder on the path and, before it, a host's headers bearing the same
# names (each stops the compile), so that a header reaching a file through the
# path rather than beside itself shows.
qt_flags=$(pkg-config --cflags Qt6Widgets)
mkdir -p "$work/host/db"
(cd "$prefix/include" && find . -name '*.h' -printf '%f\n') | sort -u | while read -r header; do
    echo "#error \"the host's own $header\"" >"$work/host/$header"
done
for header in Connection.h Recordset.h; do
    echo "#error \"the host's own db/$header\"" >"$work/host/db/$header"
done
# Compiles the include lines read as the standard given, for syntax only.
compile_includes() {
    # shellcheck disable=SC2086 # the flags are words
    "$compiler" -std="$1" -fsyntax-only -Wall -Wextra -Werror -I"$work/host" -I"$prefix/include" $qt_flags -x c++ -
}
check_header() {
    echo "#include <$2>" | compile_includes "$1" || fail "<$2> does not compile alone as $1"
}
export -f compile_includes check_header fail
export compiler work prefix qt_flags
(cd "$prefix/include" && find . -name '*.h' | sed 's|^\./||' | sort) >"$work/headers"
xargs -P 4 -I{} bash -c "check_header c++17 {}" <"$work/headers"
# That each header needs nothing before it shows as C++17; as C++20 they
# compile together, in a tenth of the time each alone takes.
sed 's/.*/#include <&>/' "$work/headers" | compile_includes c++20 || fail "the headers do not compile as C++20"
for header in halvekbase/VbError.h stellion/StellionClasses.h quillet/Quillet.h ostra/QuilletCaption.h; do
    # Only the first error is read: the compile stops there.
    # shellcheck disable=SC2086
    echo "#include <$header>" | "$compiler" -std=c++14 -Wfatal-errors -fsyntax-only -I"$prefix/include" $qt_flags \
        -x c++ - 2>"$work/cxx14.log" && fail "<$header> compiles as C++14"
    # The first error says what is needed (Qt's own headers may add theirs).
    grep -m1 ' error: ' "$work/cxx14.log" | grep -q 'need C++17 or later' ||
        { cat "$work/cxx14.log"; fail "<$header> does not stop plainly as C++14"; }
done

# A host's functions of the signatures of the controls' private layout views
# do not compile: one error for each declaration of layout_overrides.cpp.
# clang stops at its twentieth error unless told otherwise; GCC never does.
error_limit=()
if [[ $("$compiler" --version) == *clang* ]]; then
    error_limit=(-ferror-limit=0)
fi
# shellcheck disable=SC2086
"$compiler" -std=c++17 -fsyntax-only "${error_limit[@]}" -I"$prefix/include" $qt_flags "$here/layout_overrides.cpp" \
    2>"$work/overrides.log" && fail "a host's own functions take the place of the controls' layout views"
grep -n '^    .*;$' "$here/layout_overrides.cpp" | cut -d: -f1 | while read -r line; do
    grep -qE "layout_overrides\.cpp:$line:[0-9]+: error: .*final" "$work/overrides.log" ||
        { cat "$work/overrides.log"; fail "line $line of layout_overrides.cpp overrides a layout view"; }
done

# The consumer project is copied out, so it sees only the staged tree.
cp -r "$here" "$work/src"
cmake -S "$work/src" -B "$work/build" -G "$generator" -DCMAKE_MAKE_PROGRAM="$make_program" \
    -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_CXX_FLAGS="$compile_flags" -DCMAKE_EXE_LINKER_FLAGS="$link_flags" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >"$work/configure.log" ||
    { cat "$work/configure.log"; fail "the consumers do not configure"; }
cmake --build "$work/build" >"$work/build.log" || { cat "$work/build.log"; fail "the consumers do not build"; }

# shellcheck disable=SC2046,SC2086 # the flags are words
{
    "$compiler" -std=c++17 $compile_flags "$here/stellion_consumer.cpp" -o "$work/stellion_pkgconfig" \
        $(PKG_CONFIG_PATH=$libdir/pkgconfig pkg-config --cflags --libs stellion) $link_flags ||
        fail "pkg-config's flags do not build Stellion's consumer"
    "$compiler" -std=c++17 -DWITH_STELLION -DWITH_QUILLET -DWITH_OSTRA $compile_flags "$here/vberror_consumer.cpp" \
        -o "$work/all_pkgconfig" $(PKG_CONFIG_PATH=$libdir/pkgconfig pkg-config --cflags --libs stellion quillet ostra) \
        $link_flags || fail "pkg-config's flags do not build the three libraries' consumer"
    "$compiler" -std=c++17 -DWITH_STELLION -DWITH_QUILLET -DWITH_OSTRA $compile_flags "$here/vberror_consumer.cpp" \
        -o "$work/all_plain" -I"$prefix/include" $qt_flags -L"$libdir" -Wl,-rpath,"$libdir" \
        -lostra -lquillex -lstellion -lhalvekbase $(pkg-config --libs Qt6Widgets) $link_flags ||
        fail "plain compiler flags do not build the three libraries' consumer"
}

sqlite3 "$work/orders.db" "CREATE TABLE Orders (Customer VARCHAR(20))"
export XDG_STATE_HOME=$work/state QT_QPA_PLATFORM=offscreen
run() {
    "$@" || fail "$(basename "$1") failed"
}
run "$work/build/stellion_consumer" "$work/orders.db"
sqlite3 "$work/orders.db" "DELETE FROM Orders"
LD_LIBRARY_PATH=$libdir run "$work/stellion_pkgconfig" "$work/orders.db"
run "$work/build/pugixml_host" "$work/orders.db"
run "$work/build/quillet_consumer"
run "$work/build/ostra_consumer"
run "$work/build/derived_consumer" "$work/orders.db"
for program in vberror_stellion vberror_quillet vberror_ostra vberror_all; do
    run "$work/build/$program"
done
LD_LIBRARY_PATH=$libdir run "$work/all_pkgconfig"
run "$work/all_plain"
run "$work/build/helpers_reference" >"$work/reference.txt"
run "$work/build/helpers_host" >"$work/host.txt"
diff -u "$work/reference.txt" "$work/host.txt" || fail "the host's helpers change the controls"
grep -q "^restored 1 1 555.123.4567 " "$work/reference.txt" || { cat "$work/reference.txt"; fail "the restored box differs"; }
grep -q "^raised 429 ActiveX component can't create object" "$work/reference.txt" ||
    { cat "$work/reference.txt"; fail "the control library's error is not caught by its type"; }
"$here/readme_examples.sh" "$source_dir/README.md" "$prefix" "$libdir" "$work" "$generator" "$make_program" \
    "$compiler" "$work/orders.db"
echo "consume.sh: passed in $((SECONDS - started)) s"
