# Shared steps of ./test and ./run: Debian packages and the CMake build.
# Sourced, not run; expects ROOT to name the repository folder.

# Debian packages the build and the tests need, by area.
HALVEK_BUILD_PACKAGES=(cmake g++ make pkg-config qt6-base-dev)
HALVEK_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev)
# ./test builds with Ninja, which schedules the whole build at once.
HALVEK_TEST_PACKAGES+=(ninja-build)
# ./test compiles with clang and its sanitizers' runtime: it builds the sanitized tree in half GCC's time;
# lld links its programs.
HALVEK_TEST_PACKAGES+=(clang libclang-rt-14-dev lld)
# ./test checks that each file of a unity batch compiles alone (scripts/alone.py); its test reads
# the compiler's messages in German too (gcc-12-locales).
HALVEK_TEST_PACKAGES+=(python3 gcc-12-locales)
# The catalogue benchmark compares the database layer with the sqlite3 program.
HALVEK_TEST_PACKAGES+=(sqlite3)
# The installed desktop entry, file type and icon are checked by desktop-file-validate, xmllint and
# xdg-mime (after update-mime-database); a consumer links the system's pugixml beside Stellion's own.
# Outside a desktop session xdg-mime reads the file-type database through the mimetype program
# (libfile-mimeinfo-perl, which xdg-utils only recommends); without it, it asks `file`, which
# knows no project file by its name. GLib's gio, which reads the letter case of a file type's
# name as desktops do, checks that the type is case-sensitive.
HALVEK_TEST_PACKAGES+=(desktop-file-utils libxml2-utils shared-mime-info xdg-utils libfile-mimeinfo-perl libpugixml-dev)
HALVEK_TEST_PACKAGES+=(libglib2.0-bin)
# A forked child that gives no answer is described by the backtraces gdb reads from it.
HALVEK_TEST_PACKAGES+=(gdb)
# The installed manual page is formatted by groff, which reports its warnings.
HALVEK_TEST_PACKAGES+=(groff-base)
# A pooling test gives a program a user of its own, with a home folder of the test's, through a user
# database of its own (nss_wrapper), never the developer's home.
HALVEK_TEST_PACKAGES+=(libnss-wrapper)
# Users put pgbouncer before their server: the database tests reach the cluster through it too.
HALVEK_TEST_PACKAGES+=(pgbouncer)
# The database layer and the executor: unixODBC with the drivers the providers map to (pugixml is in
# third_party/).
HALVEK_BUILD_PACKAGES+=(unixodbc-dev odbc-postgresql libsqliteodbc tdsodbc)
# ./run: the sample database is made from its script.
HALVEK_RUN_PACKAGES=(sqlite3)

halvek_missing_packages() {
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            printf '%s\n' "$pkg"
        fi
    done
}

# Installs only what is missing, so a second run installs nothing.
halvek_install_packages() {
    local missing
    mapfile -t missing < <(halvek_missing_packages "$@")
    if ((${#missing[@]} == 0)); then
        return 0
    fi
    if [[ $(id -u) -ne 0 ]]; then
        echo "These Debian packages are missing: ${missing[*]}; run as root to install them." >&2
        return 1
    fi
    echo "Installing ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

