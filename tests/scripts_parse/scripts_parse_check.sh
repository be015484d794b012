#!/usr/bin/env bash
# The check that every shell script of a work tree parses, run on work trees
# of its own: one whose scripts all parse passes; each broken script, in each
# form that makes a file a script, fails it and is named (a "#!/bin/sh"
# script is read by a POSIX shell, not bash); a broken file that is no
# script, or that git does not track, is left alone.
# Argument: the repository folder.
set -euo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# A work tree holding the scripts that parse, and the given file with the
# given text, tracked or not.
make_tree() {
    local tree=$1 file=$2 text=$3 tracked=$4
    rm -rf "$tree"
    mkdir -p "$tree/tools"
    git -C "$tree" init -q
    printf '#!/usr/bin/env bash\nwords=(a b)\nfor x in "${words[@]}"; do echo "$x"; done\n' >"$tree/run"
    printf 'greet() {\n    echo hello\n}\n' >"$tree/tools/sourced.sh"
    printf '#!/bin/sh\n[ -n "$1" ] && echo "$1"\n' >"$tree/tools/plain"
    printf 'if then fi (\n' >"$tree/notes.txt"
    git -C "$tree" add run tools notes.txt
    printf '%s' "$text" >"$tree/$file"
    if [[ $tracked == tracked ]]; then
        git -C "$tree" add "$file"
    fi
}

check() {
    "$root/scripts/scripts_parse.sh" "$1" >"$work/out" 2>&1
}

broken_if='if true; then
    echo never ended
'
# Parses in bash, not in a POSIX shell.
bash_array='words=(a b)
'
# file, text, tracked or not, whether the check must fail
cases=(
    "good.sh|echo fine
|tracked|pass"
    "broken.sh|$broken_if|tracked|fail"
    "tools/broken|#!/bin/bash
$broken_if|tracked|fail"
    "tools/shell|#!/bin/sh
$broken_if|tracked|fail"
    "tools/env|#!/usr/bin/env sh
$broken_if|tracked|fail"
    "tools/posix|#!/bin/sh
$bash_array|tracked|fail"
    "untracked.sh|$broken_if|untracked|pass"
    "data.py|#!/usr/bin/python3
$broken_if|tracked|pass"
)
for each in "${cases[@]}"; do
    IFS='|' read -r -d '' file text tracked expected <<<"$each" || true
    expected=${expected%$'\n'}
    make_tree "$work/tree" "$file" "$text" "$tracked"
    if check "$work/tree"; then
        [[ $expected == pass ]] || fail "$file ($tracked) does not parse, and the check passed"
    else
        [[ $expected == fail ]] || fail "the check failed on $file ($tracked): $(cat "$work/out")"
        grep -qF "$file" "$work/out" || fail "the check does not name $file: $(cat "$work/out")"
    fi
done

# Two broken scripts: both are named.
make_tree "$work/tree" broken.sh "$broken_if" tracked
printf '%s' "$broken_if" >"$work/tree/second.sh"
git -C "$work/tree" add second.sh
if check "$work/tree"; then
    fail "the check passed two broken scripts"
fi
grep -qF broken.sh "$work/out" && grep -qF second.sh "$work/out" ||
    fail "the check does not name both broken scripts: $(cat "$work/out")"

# Outside a git work tree there is nothing to list: the check fails.
mkdir -p "$work/plain"
if check "$work/plain"; then
    fail "the check passed a folder that is no git work tree"
fi
echo "scripts_parse_check: all cases passed"
