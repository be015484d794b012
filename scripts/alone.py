#!/usr/bin/env python3
"""The check that every source file of a unity build compiles on its own.

    scripts/alone.py [--source FOLDER] [--sums FILE] [--known FILE] [--update] [BUILD]

BUILD is a configured build folder (default: build/test, which ./test makes);
FOLDER the source tree (default: this repository); FILE the committed list of
digests (default: scripts/alone.sums); --known the build folder's own list
(default: alone.sums in BUILD).

A unity build compiles a target's files in batches, each file after the ones
before it in its batch, so a file that lacks an include, or uses a helper of
an earlier file, still compiles there while a packager's plain build stops on
it. The first file of a batch and the files compiled apart already compile
alone; each other file is compiled for syntax only, with its batch's flags.
The files of a target that the default build leaves out (as ./test's build
leaves out the benchmarks; Ninja tells which) are all compiled so: that
shows that they compile, and the digests below spare it while they hold.

Compiling them all takes longer than the rest of ./test on two cores, so the
check remembers a digest of everything a file's compile reads: the compiler,
the flags, the file and every header of this tree it reaches (generated ones
included), and the Debian packages, by upstream version, of the system headers
it names. A file whose digest is in the committed list or the build folder's
is not compiled again; any other is compiled now. The build folder's list is
written with the digests of the files that passed; the committed list only
with --update, the step that refreshes it for a commit.

The programs whose output the check reads run in the C locale, untranslated.
"""

import argparse
import concurrent.futures
import functools
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
BATCH_FILE = re.compile(r"/Unity/unity_\d+_(cxx\.cxx|c\.c)$")
BATCH_MEMBER = re.compile(r'^#include "(.*)"$', re.M)
PRECOMPILED = re.compile(r"/cmake_pch\.hxx$")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
# Includes the scan cannot follow: their file is always compiled.
UNFOLLOWED = re.compile(r"^\s*#\s*include_next|^\s*#\s*include\s*[A-Za-z_]|__has_include", re.M)
# The environment of the programs the check runs: in the C locale, and without
# LANGUAGE, which translates messages in every locale but C, their output reads the same
# whatever the caller's locale.
UNTRANSLATED = {**{k: v for k, v in os.environ.items() if k != "LANGUAGE"}, "LC_ALL": "C"}


class Check:
    """One file to compile alone: its build folder, compiler arguments and
    whether the default build compiles it, in its batch."""

    def __init__(self, folder, arguments, source, built):
        self.folder = folder
        self.arguments = arguments
        self.source = source
        self.built = built
        self.digest = None


def run(arguments, **options):
    """Runs a program untranslated, its output captured as text."""
    return subprocess.run(arguments, env=UNTRANSLATED, capture_output=True, text=True, **options)


def read_text(path):
    with open(path, encoding="utf-8", errors="surrogateescape") as file:
        return file.read()


def default_objects(build):
    """The objects the default build makes, or None when that cannot be told
    (another generator than Ninja): then it makes them all."""
    if not os.path.exists(os.path.join(build, "build.ninja")):
        return None
    listing = run(["ninja", "-C", build, "-t", "inputs", "all"], check=True).stdout
    return {os.path.realpath(os.path.join(build, line)) for line in listing.splitlines()}


def sources_to_check(entry, built):
    """The files of a compile to check alone: a batch's files but its first, or
    all of them when the default build leaves it out; a file compiled apart only
    when the default build leaves it out (and it exists: the build generates some)."""
    if BATCH_FILE.search(entry["file"]):
        members = BATCH_MEMBER.findall(read_text(entry["file"]))
        return members if not built else members[1:]
    return [entry["file"]] if not built and os.path.exists(entry["file"]) else []


def without_precompiled_header(flags):
    """The flags without the precompiled header that CMake makes each file read
    first: alone, a file must include what it uses itself."""
    kept, i = [], 0
    while i < len(flags):
        if flags[i : i + 3] in (["-Xclang", "-include-pch", "-Xclang"], ["-Xclang", "-include", "-Xclang"]):
            i += 4
        elif flags[i] == "-include" and i + 1 < len(flags) and PRECOMPILED.search(flags[i + 1]):
            i += 2
        elif flags[i] == "-Winvalid-pch":
            i += 1
        else:
            kept.append(flags[i])
            i += 1
    return kept


def checks_of(build):
    """The files to compile alone, each with its compile's flags."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as file:
        entries = json.load(file)
    checks, made = [], default_objects(build)
    for entry in entries:
        arguments = shlex.split(entry["command"])
        output = arguments.index("-o")
        built = made is None or os.path.realpath(os.path.join(entry["directory"], arguments[output + 1])) in made
        flags = arguments[:output] + arguments[output + 2 :]
        flags = without_precompiled_header([a for a in flags if a not in ("-c", entry["file"])])
        for source in sources_to_check(entry, built):
            checks.append(Check(entry["directory"], flags + ["-fsyntax-only", source], source, built))
    return checks


class Tree:
    """Where this tree's files lie, and how its paths are written in a digest."""

    def __init__(self, source, build):
        places = [(os.path.realpath(build), "@BUILD@"), (os.path.realpath(source), "@ROOT@")]
        self.places = sorted(places, key=lambda place: -len(place[0]))

    def owns(self, path):
        return any(path == place or path.startswith(place + os.sep) for place, _ in self.places)

    def written(self, text):
        for place, tag in self.places:
            text = text.replace(place, tag)
        return text


def upstream(version):
    """A version without the Debian revision: a stable release's updates keep
    the upstream version and, as a rule, what its headers declare."""
    return re.sub(r"(\d[\w.+~:]*)-[\w.+~]+", r"\1", version)


def language_of(source):
    return "c" if source.endswith(".c") else "c++"


class Compiler:
    """A compiler's version line and its own include folders for a language, asked once."""

    def __init__(self, program, language):
        self.version = upstream(run([program, "--version"]).stdout.split("\n")[0])
        listing = run([program, "-x" + language, "-E", "-v", "-"], input="").stderr.split("\n")
        start = listing.index("#include <...> search starts here:")
        end = listing.index("End of search list.")
        self.folders = [os.path.normpath(line.strip()) for line in listing[start + 1 : end]]


class Scanner:
    """Follows a file's includes as the compiler finds them, without compiling."""

    def __init__(self, tree):
        self.tree = tree
        self.read = {}
        self.found = {}

    def directives(self, path):
        """A file's includes as (kind, name), and whether reading can follow them
        all; each file is read once."""
        if path not in self.read:
            text = read_text(path)
            self.read[path] = INCLUDE.findall(text), not UNFOLLOWED.search(text)
        return self.read[path]

    def resolve(self, folders, kind, name, includer):
        key = (folders, kind, name, os.path.dirname(includer) if kind == '"' else None)
        if key not in self.found:
            quoted, angled = folders
            search = ([key[3]] + list(quoted) if kind == '"' else []) + list(angled)
            self.found[key] = next(
                (os.path.normpath(os.path.join(f, name)) for f in search if os.path.isfile(os.path.join(f, name))),
                None,
            )
        return self.found[key]

    def included(self, path, folders):
        """The files a file includes, each as (name, where it is found or None)."""
        return [(name, self.resolve(folders, kind, name, path)) for kind, name in self.directives(path)[0]]

    def reach(self, source, folders):
        """This tree's files the source reaches and the system headers they name,
        or None when an include names its file through a macro or a test."""
        own, pending = {source}, [source]
        while pending:
            path = pending.pop()
            if not self.directives(path)[1]:
                return None
            for _, found in self.included(path, folders):
                if found is not None and self.tree.owns(found) and found not in own:
                    own.add(found)
                    pending.append(found)
        return own, self.system_named(own, folders)

    def system_named(self, own, folders):
        """The headers outside this tree that the files name, with where they are found."""
        return {
            (name, found or "not found")
            for path in own
            for name, found in self.included(path, folders)
            if found is None or not self.tree.owns(found)
        }


def search_folders(arguments, compiler, folder):
    """The quoted and the angled include search of the arguments, in the compiler's order."""
    found = {"-iquote": [], "-I": [], "-isystem": []}
    arguments = iter(arguments)
    for argument in arguments:
        for option, folders in found.items():
            if argument == option:
                folders.append(next(arguments))
                break
            if argument.startswith(option):
                folders.append(argument[len(option) :])
                break
    absolute = {o: [os.path.normpath(os.path.join(folder, f)) for f in fs] for o, fs in found.items()}
    angled = absolute["-I"] + absolute["-isystem"]
    return tuple(absolute["-iquote"]), tuple(angled + [f for f in compiler.folders if f not in angled])


def system_packages(paths):
    """The Debian package and version that installed each system header, where dpkg knows it."""
    if not paths:
        return {}
    try:
        owners = run(["dpkg-query", "-S"] + sorted(paths)).stdout
    except FileNotFoundError:
        return {}
    packages = {}
    for line in owners.splitlines():
        names, _, path = line.partition(": ")
        if path in paths and "diversion" not in names:
            packages[path] = [name.strip().split(":")[0] for name in names.split(",")]
    wanted = sorted({name for names in packages.values() for name in names})
    listed = run(["dpkg-query", "-W", "-f=${Package}=${Version}\n"] + wanted).stdout.split()
    versions = {name: upstream(version) for name, version in (line.split("=", 1) for line in listed)}
    return {path: " ".join(f"{n}={versions.get(n, '?')}" for n in names) for path, names in packages.items()}


@functools.cache
def file_digest(path):
    with open(path, "rb") as file:
        return hashlib.sha256(file.read()).hexdigest()


def listed_dependencies(check):
    """Every file the preprocessor reads for the check, as it finds them now, or
    None when it cannot read them all."""
    arguments = [a for a in check.arguments if a != "-fsyntax-only"] + ["-M"]
    listing = run(arguments, cwd=check.folder)
    if listing.returncode != 0:
        return None
    rule = listing.stdout.replace("\\\n", " ").split(":", 1)[1].strip()
    # The rule escapes a space within a path with a backslash.
    files = [p.replace("\\ ", " ") for p in re.split(r"(?<!\\)\s+", rule)]
    return [os.path.normpath(os.path.join(check.folder, p)) for p in files]


def reached_files(check, compiler, scanner, tree):
    """This tree's files the check's compile reads, by following its includes or,
    where reading cannot, from the preprocessor's list, and the system headers
    they name; None when neither can tell."""
    folders = search_folders(check.arguments, compiler, check.folder)
    found = scanner.reach(check.source, folders)
    if found is not None:
        return found
    files = listed_dependencies(check)
    if files is None:
        return None
    own = {p for p in files if tree.owns(p)}
    return own, scanner.system_named(own, folders)


def digest_lines(check, compiler, found, packages, tree):
    """What a check's compile reads, one line each: the compiler, the flags, this
    tree's files with their contents, the system headers with their package."""
    own, system = found
    # Each argument is written before the join, which would otherwise quote one
    # whose path holds a space, and the digest would hang on the checkout's path.
    lines = [compiler.version, shlex.join(tree.written(a) for a in check.arguments)]
    lines += sorted(f"{tree.written(p)} {file_digest(p)}" for p in own)
    for name, path in sorted(system):
        origin = packages.get(path) or (path if path == "not found" else file_digest(path))
        lines.append(f"<{name}> {path} {origin}")
    return lines


def assign_digests(checks, tree):
    """Sets each check's digest from what its compile reads, where that can be told."""
    compilers, scanner, reached = {}, Scanner(tree), []
    for check in checks:
        key = (check.arguments[0], language_of(check.source))
        if key not in compilers:
            compilers[key] = Compiler(*key)
        reached.append((compilers[key], reached_files(check, compilers[key], scanner, tree)))
    headers = {path for _, found in reached if found for _, path in found[1] if path != "not found"}
    packages = system_packages(headers)
    for check, (compiler, found) in zip(checks, reached):
        if found is not None:
            lines = digest_lines(check, compiler, found, packages, tree)
            check.digest = hashlib.sha256("\n".join(lines).encode("utf-8", "surrogateescape")).hexdigest()


def read_sums(sums):
    try:
        return {line.split()[0] for line in read_text(sums).splitlines() if line.strip()}
    except FileNotFoundError:
        return set()


def write_sums(sums, passed, tree):
    lines = sorted({f"{c.digest}  {tree.written(c.source)}" for c in passed}, key=lambda l: (l.split()[1], l))
    text = "".join(line + "\n" for line in lines)
    if not os.path.exists(sums) or read_text(sums) != text:
        with open(sums + ".tmp", "w", encoding="utf-8") as file:
            file.write(text)
        os.replace(sums + ".tmp", sums)


def compile_alone(check):
    result = run(check.arguments, cwd=check.folder)
    return check, result


def compile_all(to_compile):
    """Compiles the checks alone, naming each file that fails; the ones that
    passed, and how many failed."""
    passed, failed = [], 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(os.sched_getaffinity(0))) as pool:
        for check, result in pool.map(compile_alone, to_compile):
            if result.returncode == 0:
                passed.append(check)
            else:
                failed += 1
                sys.stderr.write(result.stdout + result.stderr)
                where = "compiles only inside its unity batch" if check.built else "does not compile"
                sys.stderr.write(f"FAILED: the file above {where}: {check.source}\n")
    return passed, failed


def parse_options():
    options = argparse.ArgumentParser(
        description="Compiles alone each file of a unity build that is not first in its batch, "
        "and every file of a target the build left out."
    )
    options.add_argument("--source", default=ROOT)
    options.add_argument("--sums", default=os.path.join(ROOT, "scripts", "alone.sums"), help="the committed list")
    options.add_argument("--known", help="the build folder's list (default: alone.sums in BUILD)")
    options.add_argument("--update", action="store_true", help="writes the committed list too, for a commit")
    options.add_argument("build", nargs="?", default=os.path.join(ROOT, "build", "test"))
    arguments = options.parse_args()
    arguments.known = arguments.known or os.path.join(arguments.build, "alone.sums")
    return arguments


def main():
    arguments = parse_options()
    tree = Tree(arguments.source, arguments.build)
    checks = checks_of(arguments.build)
    assign_digests(checks, tree)
    committed = read_sums(arguments.sums)
    known = committed | read_sums(arguments.known)
    to_compile = [c for c in checks if c.digest not in known]
    compiled, failed = compile_all(to_compile)
    passed = [c for c in checks if c.digest in known] + [c for c in compiled if c.digest]
    write_sums(arguments.known, passed, tree)
    if arguments.update:
        write_sums(arguments.sums, passed, tree)
    print(
        f"alone.py: {len(checks)} files to compile alone: "
        f"{len(checks) - len(to_compile)} known to compile alone, {len(to_compile)} compiled alone, {failed} failed."
    )
    unlisted = sum(c.digest not in committed for c in passed)
    if unlisted and not arguments.update:
        print(f"alone.py: {unlisted} of the files that passed are not in {arguments.sums}; --update adds them.")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
