#!/usr/bin/env bash
# Every shell script of a git work tree parses, also those that no test runs
# (bench/ratios.sh): each tracked *.sh file and each tracked file whose first
# line names bash or sh, read by that shell without running it; a *.sh file
# without that line is read by bash. A file that does not parse is named with
# its line, and the check fails.
# Usage: scripts/scripts_parse.sh <work tree>
set -uo pipefail
root=$1
files=$(mktemp)
trap 'rm -f "$files"' EXIT
git -C "$root" ls-files -z >"$files" || exit 1
cd "$root" || exit 1
failed=0
while IFS= read -r -d '' file; do
    first=
    [[ -f $file ]] && { IFS= read -r first 2>/dev/null <"$file" || true; }
    if [[ $first =~ ^#!.*[/[:space:]](ba)?sh([[:space:]]|$) ]]; then
        shell=${BASH_REMATCH[1]}sh
    elif [[ $file == *.sh ]]; then
        shell=bash
    else
        continue
    fi
    "$shell" -n "$file" || failed=1
done <"$files"
exit "$failed"
