#!/usr/bin/env bash
# The check that every source file of a unity build compiles on its own:
# scripts/alone.sh [build folder], after ./test has built (build/test).
#
# A unity build compiles a target's files in batches, each file after the
# ones before it in its batch, so a file that lacks an include can still
# compile there: a packager's plain build stops on it. The first file of a
# batch and the files compiled apart already compile alone; each other file
# is checked for syntax only, with its batch's own flags, in parallel.

# Prints, NUL-terminated, one "folder<TAB>compile command" record per file
# to check, from the build's compile_commands.json (one key a line, as CMake
# writes it; JSON's escapes undone).
halvek_alone_commands() {
    local line folder= command= batch sources source
    while IFS= read -r line; do
        case $line in
        '  "directory": "'*) folder=${line#*: \"} folder=${folder%\",} ;;
        '  "command": "'*) command=${line#*: \"} command=${command%\",} ;;
        '  "file": "'*/Unity/unity_*_cxx.cxx\"*)
            batch=${line#*: \"} batch=${batch%\"*}
            mapfile -t sources < <(sed -n 's/^#include "\(.*\)"$/\1/p' "$batch")
            for source in "${sources[@]:1}"; do
                printf '%s\t%s -fsyntax-only %q\0' "$folder" "${command% -o *}" "$source"
            done
            ;;
        esac
    done < <(sed 's/\\\\/\x01/g; s/\\"/"/g; s/\x01/\\/g' "$1/compile_commands.json")
}

# Compiles one record of halvek_alone_commands; a failure prints the file's errors.
halvek_alone_compile() {
    local folder=${1%%$'\t'*} command=${1#*$'\t'} errors
    if ! errors=$(cd "$folder" && eval "$command" 2>&1); then
        printf '%s\nFAILED: the file above compiles only inside its unity batch: %s\n' "$errors" "${command##* }" >&2
        return 1
    fi
}

# Checks the files of the build folder $1 on as many cores as this process may use.
halvek_check_sources_alone() {
    export -f halvek_alone_compile
    halvek_alone_commands "$1" | xargs -0 -r -n 1 -P "$(nproc)" bash -c 'halvek_alone_compile "$1"' _
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    set -euo pipefail
    halvek_check_sources_alone "${1:-$(cd "$(dirname "$0")/.." && pwd)/build/test}"
fi
