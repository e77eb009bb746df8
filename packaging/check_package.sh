#!/usr/bin/env bash
# Checks the Debian package built by `make package`:
#  - its control fields, its versions (CMake project, changelog, manual page)
#    and its exact list of files;
#  - lintian finds no error in it (warnings are shown);
#  - as root: dpkg -i installs it, the installed hd61dis prints its version
#    and writes the listing of the bundled example byte for byte, man -w finds
#    the manual page, and dpkg -r removes every file again.
#   check_package.sh DEB          runs the check
#   check_package.sh --available  exits 0 when the tools of the check are
#                                 installed, else names the missing ones
set -euo pipefail
export LC_ALL=C

tools=(dpkg dpkg-deb dpkg-query dpkg-shlibdeps dpkg-parsechangelog file lintian man flock)
if [ "${1:-}" = --available ]; then
    missing=()
    for tool in "${tools[@]}"; do
        command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "package check skipped: ${missing[*]} not installed"
        exit 1
    fi
    exit 0
fi

deb=${1:?usage: check_package.sh DEB | --available}
[ "$#" -eq 1 ] || { echo "package check: one package file expected, got: $*" >&2; exit 2; }
[ -f "$deb" ] || { echo "package check: $deb: no such file" >&2; exit 2; }
source_dir=$(cd "$(dirname "$0")/.." && pwd)
package=hd61dis

work=$(mktemp -d)
installed=0
cleanup() {
    if [ "$installed" = 1 ]; then
        dpkg -r "$package" >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "package check: $*" >&2
    exit 1
}

# --- fields and versions -----------------------------------------------------
version=$(sed -n 's/^project(hd61dis VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
[ -n "$version" ] || fail "no project version in CMakeLists.txt"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = "$package" ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', the project's is $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[[ $(field Depends) == *libc6* ]] || fail "Depends ('$(field Depends)') does not name libc6"
[ "$(dpkg-deb -f "$deb" Description | wc -l)" -gt 2 ] || fail "no long Description"
changelog_version=$(dpkg-parsechangelog -l "$source_dir/packaging/changelog" -S Version)
[ "$changelog_version" = "$version" ] ||
    fail "packaging/changelog names version $changelog_version, the project's is $version"
grep -q "^\\.TH HD61DIS 1 [^ ]* \"hd61dis $version\"" "$source_dir/doc/hd61dis.1" ||
    fail "the .TH line of doc/hd61dis.1 does not name hd61dis $version"

# --- the files ---------------------------------------------------------------
expected="-rwxr-xr-x root/root ./usr/bin/hd61dis
-rw-r--r-- root/root ./usr/share/bash-completion/completions/hd61dis
-rw-r--r-- root/root ./usr/share/doc/hd61dis/README.md
-rw-r--r-- root/root ./usr/share/doc/hd61dis/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/hd61dis/copyright
-rw-r--r-- root/root ./usr/share/doc/hd61dis/examples/demo-calls.svg
-rw-r--r-- root/root ./usr/share/doc/hd61dis/examples/demo-trace.lst
-rw-r--r-- root/root ./usr/share/doc/hd61dis/examples/demo.bin
-rw-r--r-- root/root ./usr/share/doc/hd61dis/examples/demo.lst
-rw-r--r-- root/root ./usr/share/doc/hd61dis/examples/make_demo.py
-rw-r--r-- root/root ./usr/share/doc/hd61dis/examples/patch.sh
-rw-r--r-- root/root ./usr/share/doc/hd61dis/examples/symbol.h
-rw-r--r-- root/root ./usr/share/man/man1/hd61dis.1.gz"
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | sort -k3)
if [ "$actual" != "$expected" ]; then
    diff <(echo "$expected") <(echo "$actual") >&2 || true
    fail "the package's files differ from the list"
fi
dirs=$(dpkg-deb -c "$deb" | awk '$1 ~ /^d/ && ($1 != "drwxr-xr-x" || $2 != "root/root")')
[ -z "$dirs" ] || fail "folders that are not drwxr-xr-x root/root: $dirs"
dpkg-deb -x "$deb" "$work/tree"
file "$work/tree/usr/bin/hd61dis" | grep -q ', stripped' || fail "the binary is not stripped"
gzip -dc "$work/tree/usr/share/man/man1/hd61dis.1.gz" | cmp -s - "$source_dir/doc/hd61dis.1" ||
    fail "the packaged manual page differs from doc/hd61dis.1"

# --- lintian -----------------------------------------------------------------
# Errors fail the check; everything else is shown.
echo "package check: lintian $deb"
lintian --fail-on error --display-level '>=info' "$deb" 2> >(grep -v 'running with root privileges' >&2) ||
    fail "lintian reports errors"

# --- install, run, remove ----------------------------------------------------
if [ "$(id -u)" != 0 ]; then
    echo "package check: installing skipped, dpkg -i needs root"
    echo "package check: passed (without installing)"
    exit 0
fi

# One check at a time on this machine; dpkg's own lock may be held by an
# apt-get of someone else for a while.
exec 9>"${TMPDIR:-/tmp}/hd61dis-package-check.lock"
flock -w 900 9 || fail "another package check holds the lock"
dpkg_waiting() {
    local try output
    for try in $(seq 60); do
        if output=$("$@" 2>&1); then
            return 0
        fi
        if ! grep -q 'lock' <<<"$output"; then
            echo "$output" >&2
            return 1
        fi
        sleep 5
    done
    echo "$output" >&2
    return 1
}

if [ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" = installed ]; then
    echo "package check: installing skipped, $package is installed on this machine already"
    echo "package check: passed (without installing)"
    exit 0
fi

installed=1
dpkg_waiting dpkg -i "$deb" || fail "dpkg -i $deb failed"
files=$(dpkg -L "$package")
bin=/usr/bin/hd61dis
grep -qx "$bin" <<<"$files" || fail "dpkg -L does not list $bin"

# The installed tool, found on the PATH, from a folder of its own.
run() { env PATH=/usr/bin:/bin "$@"; }
version_text=$(run hd61dis --version) || fail "hd61dis --version exits with status $?"
first_line=$(head -n 1 <<<"$version_text")
if [[ $first_line == "hd61dis "* ]]; then
    [ "$first_line" = "hd61dis $version" ] || fail "hd61dis --version prints '$first_line'"
fi
grep -q 'HD61700 DISASSEMBLER' <<<"$version_text" || fail "hd61dis --version prints no banner"

mkdir "$work/demo"
cp /usr/share/doc/hd61dis/examples/demo.bin /usr/share/doc/hd61dis/examples/symbol.h "$work/demo/"
(cd "$work/demo" && run hd61dis demo.bin /adr 0x7000 0x7000 >console.txt 2>&1) ||
    { cat "$work/demo/console.txt" >&2; fail "the example run failed"; }
cmp "$work/demo/demo.lst" "$source_dir/examples/demo.lst" ||
    fail "the installed tool's listing of the example differs from examples/demo.lst"

page=$(env -u MANPATH man -w "$package") || fail "man -w $package finds no page"
[ "$page" = /usr/share/man/man1/hd61dis.1.gz ] || fail "man -w $package gives $page"
warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man --warnings: $warnings"
bash --norc --noprofile -c 'source /usr/share/bash-completion/completions/hd61dis && complete -p hd61dis' \
    >/dev/null || fail "the installed completion does not load"

dpkg_waiting dpkg -r "$package" || fail "dpkg -r $package failed"
installed=0
status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
[ -z "$status" ] || [ "$status" = not-installed ] || fail "after dpkg -r the status is $status"
while IFS= read -r path; do
    if [ -e "$path" ] && [ ! -d "$path" ]; then
        fail "$path is left after dpkg -r"
    fi
done <<<"$files"
for folder in /usr/share/doc/hd61dis /usr/share/doc/hd61dis/examples; do
    [ ! -e "$folder" ] || fail "$folder is left after dpkg -r"
done

echo "package check: passed ($deb installed, run on the example, removed; lintian without errors)"
