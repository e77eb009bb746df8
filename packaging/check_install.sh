#!/usr/bin/env bash
# Checks that an install puts exactly the expected files in place, with the
# expected modes and contents, and that the bash completion answers.
#   check_install.sh cmake BUILD_DIR   cmake --install BUILD_DIR, with --prefix
#                                      and with DESTDIR and --prefix
#   check_install.sh make SOURCE_DIR   make -C SOURCE_DIR install PREFIX=... DESTDIR=...
# CMAKE names the cmake program (default: cmake), MAKE the make program.
set -euo pipefail
export LC_ALL=C

source_dir=$(cd "$(dirname "$0")/.." && pwd)
cmake=${CMAKE:-cmake}
make=${MAKE:-make}

# The files below the prefix, in sorted order, and the mode of each.
expected="0755 bin/hd61dis
0644 share/bash-completion/completions/hd61dis
0644 share/doc/hd61dis/README.md
0644 share/doc/hd61dis/examples/demo-calls.svg
0644 share/doc/hd61dis/examples/demo-trace.lst
0644 share/doc/hd61dis/examples/demo.bin
0644 share/doc/hd61dis/examples/demo.lst
0644 share/doc/hd61dis/examples/make_demo.py
0644 share/doc/hd61dis/examples/patch.sh
0644 share/doc/hd61dis/examples/symbol.h
0644 share/man/man1/hd61dis.1"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "install check: $*" >&2
    failures=$((failures + 1))
}

# check_tree ROOT PREFIX: ROOT holds nothing but PREFIX/<expected files>.
check_tree() {
    local root=$1 prefix=$2 actual
    actual=$(cd "$root" && find . ! -type d -printf '%#m %P\n' | sort -k2)
    local want
    want=$(sed "s|^\\([0-9]*\\) |\\1 ${prefix#/}${prefix:+/}|" <<<"$expected")
    if [ "$actual" != "$want" ]; then
        fail "files installed under $root differ from the list:"
        diff <(echo "$want") <(echo "$actual") >&2 || true
        return
    fi
    cmp -s "$root$prefix/share/man/man1/hd61dis.1" "$source_dir/doc/hd61dis.1" ||
        fail "the installed manual page differs from doc/hd61dis.1"
    check_manual "$root$prefix/share/man/man1/hd61dis.1"
    cmp -s "$root$prefix/share/doc/hd61dis/examples/demo.lst" "$source_dir/examples/demo.lst" ||
        fail "the installed examples/demo.lst differs from the source"
    "$root$prefix/bin/hd61dis" --version >/dev/null || fail "the installed binary does not run"
    check_completion "$root$prefix/share/bash-completion/completions/hd61dis"
}

# The manual page renders without a warning of groff (all of them on).
check_manual() {
    if ! command -v groff >/dev/null 2>&1; then
        echo "install check: groff is not installed; the manual page is not rendered"
        return
    fi
    local warnings
    warnings=$(groff -man -Tutf8 -ww -z "$1" 2>&1) || fail "groff fails on the manual page"
    [ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"
}

# The completion script completes switches, options and --from forms.
check_completion() {
    local replies
    replies=$(bash --norc --noprofile -c '
        source "$1"
        complete -p hd61dis >/dev/null || exit 1
        ask() {
            COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMPREPLY=()
            _hd61dis
            echo "${COMPREPLY[*]}"
        }
        ask hd61dis demo.bin /n
        ask hd61dis demo.bin /LV
        ask hd61dis demo.bin --s
        ask hd61dis demo.bin --from ""
        ask hd61dis demo.bin --from = p
        ask hd61dis demo.bin --charset=u
        ask hd61dis demo.bin --eol ""
        ask hd61dis demo.bin --x --exp
        ask hd61dis demo.bin --ex
        ask hd61dis demo.bin --map-order ""
        ask hd61dis --qu' bash "$1") || { fail "the completion script does not load"; return; }
    local want="/nc /ntab
/LV0
--symbols --skip --strict
bin pbf bas pj ihex txt bmp xxd asm
pbf pj
--charset=utf8
lf
--export-symbols
--export-symbols --exact
address name
--quiet"
    if [ "$replies" != "$want" ]; then
        fail "the completion answers differ:"
        diff <(echo "$want") <(echo "$replies") >&2 || true
    fi
}

case ${1:-} in
cmake)
    build=${2:?usage: check_install.sh cmake BUILD_DIR}
    "$cmake" --install "$build" --prefix "$work/prefix" >/dev/null
    check_tree "$work/prefix" ""
    DESTDIR="$work/staged" "$cmake" --install "$build" --prefix /opt/hd61dis >/dev/null
    check_tree "$work/staged" /opt/hd61dis
    ;;
make)
    tree=${2:?usage: check_install.sh make SOURCE_DIR}
    "$make" -s -C "$tree" install PREFIX=/usr DESTDIR="$work/staged" >/dev/null
    check_tree "$work/staged" /usr
    ;;
*)
    echo "usage: check_install.sh cmake BUILD_DIR | make SOURCE_DIR" >&2
    exit 2
    ;;
esac

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "install check: the installed files are exactly the listed ones"
