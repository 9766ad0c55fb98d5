#!/usr/bin/env bash
# cpack -G DEB makes a package of both programs, both manual pages and the examples with the
# systemd units; lintian (where installed) finds no error or warning in it; it installs into a
# scratch root with dpkg --root (never on this machine), the packaged daytally runs from there,
# the installed systemd units pass systemd-analyze verify (where installed), and it removes
# cleanly. A cross build's package is checked for its architecture, its programs run through
# the build's emulator. Usage: test_package.sh BUILD_DIR [ARCHITECTURE RUNNER]
# shellcheck source-path=SCRIPTDIR source=../support/script.sh
source "$(dirname "$0")/../support/script.sh"
build=$(cd "$1" && pwd)
architecture=${2:-$(dpkg --print-architecture)}
runner=()
[ $# -lt 3 ] || runner=("$(realpath "$3")")
need_commands cpack dpkg dpkg-deb dpkg-shlibdeps
tmp=$(script_temporary_directory)
script_remove_at_exit "$tmp"

(cd "$build" && cpack -G DEB -B "$tmp/out") >"$tmp/cpack.log" 2>&1 || fail "cpack: $(cat "$tmp/cpack.log")"
debs=("$tmp"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "not one package: ${debs[*]}"
deb=${debs[0]}
[ "${deb##*/}" = "daytally_1.0_$architecture.deb" ] || fail "package named ${deb##*/}"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = daytally ] || fail "Package: $(field Package)"
[ "$(field Version)" = 1.0 ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$architecture" ] || fail "Architecture: $(field Architecture)"
for library in libc6 libncursesw6 libstdc++6; do
    grep -q "\b$library\b" <<<"$(field Depends)" || fail "Depends lacks $library: $(field Depends)"
done

# Exactly these files, nothing of the build or the tests.
expected="./usr/bin/bulletin-view
./usr/bin/daytally
./usr/share/doc/daytally/README.md
./usr/share/doc/daytally/changelog.gz
./usr/share/doc/daytally/copyright
./usr/share/doc/daytally/examples/NODE1.CFG
./usr/share/doc/daytally/examples/NODE1.LOG
./usr/share/doc/daytally/examples/demo.sh
./usr/share/doc/daytally/examples/systemd/daytally-board.service
./usr/share/doc/daytally/examples/systemd/daytally-board.timer
./usr/share/doc/daytally/examples/systemd/daytally@.service
./usr/share/doc/daytally/examples/systemd/daytally@.timer
./usr/share/man/man1/bulletin-view.1.gz
./usr/share/man/man1/daytally.1.gz"
files=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $NF}' | sort)
[ "$files" = "$expected" ] || fail "the package holds: $files"
[ -n "$(field Maintainer)" ] && [ -n "$(field Section)" ] && [ -n "$(field Priority)" ] ||
    fail "Maintainer, Section or Priority missing: $(dpkg-deb --field "$deb")"

# Clean at lintian's default level: no error, no warning.
if command -v lintian >/dev/null; then
    status=0
    lintian --fail-on error,warning "$deb" >"$tmp/lintian.out" 2>&1 || status=$?
    findings=$(grep -E '^[EW]: ' "$tmp/lintian.out" || true)
    [ "$status" -eq 0 ] && [ -z "$findings" ] || fail "lintian (status $status): $(cat "$tmp/lintian.out")"
    echo "lintian: no error or warning"
else
    echo "lintian is not installed: the package is not linted"
fi

# A scratch root with an empty package database of its own.
root=$tmp/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg() { command dpkg --root="$root" --log="$tmp/dpkg.log" --force-not-root "$@"; }
[ "$architecture" = "$(command dpkg --print-architecture)" ] || dpkg --add-architecture "$architecture"
# The libraries it depends on are this machine's, not the scratch root's.
dpkg --force-depends -i "$deb" >"$tmp/dpkg.out" 2>&1 || fail "dpkg -i: $(cat "$tmp/dpkg.out")"
dpkg -s daytally | grep -x 'Status: install ok installed' >/dev/null || fail "not installed: $(dpkg -s daytally)"
while read -r file; do
    [ -f "$root/${file#./}" ] || fail "$file is not installed"
done <<<"$expected"
[ -x "$root/usr/bin/daytally" ] && [ -x "$root/usr/bin/bulletin-view" ] || fail "programs not executable"

[ "$("${runner[@]}" "$root/usr/bin/daytally" --version)" = "daytally 1.0" ] || fail "packaged daytally --version"
"${runner[@]}" "$root/usr/bin/bulletin-view" --help | grep -- --ans >/dev/null || fail "packaged bulletin-view --help"
zcat "$root/usr/share/man/man1/daytally.1.gz" | grep '^\.TH DAYTALLY' >/dev/null || fail "the packaged manual page"
# The packaged sample runs as the README's demo does, with the packaged programs; the demo starts
# them itself, so a cross build's, which only its emulator runs, are left to the run of the sample
# that CI makes with them.
if [ ${#runner[@]} -eq 0 ]; then
    status=0
    (cd "$tmp" && env -i PATH=/usr/bin:/bin HOME="$tmp" bash "$root/usr/share/doc/daytally/examples/demo.sh" \
        "$tmp/sample" </dev/null >"$tmp/demo.out" 2>&1) || status=$?
    [ "$status" -eq 0 ] || fail "the packaged demo ended with $status: $(cat "$tmp/demo.out")"
    grep -q "Number of Calls.:@0B@ 14" "$tmp/sample/CALLERS.BBS" || fail "the packaged sample did not list 14 calls"
else
    echo "the packaged demo is not run: its programs are for $architecture"
fi

# The units as the package installs them, verified with its program and manual pages (ExecStart
# pointed at the scratch root, the only change).
if command -v systemd-analyze >/dev/null; then
    units=$root/usr/share/doc/daytally/examples/systemd
    mkdir "$tmp/units"
    sed "s|^ExecStart=/usr/bin/daytally |ExecStart=$root/usr/bin/daytally |" "$units/daytally@.service" \
        >"$tmp/units/daytally@.service"
    cmp -s "$units/daytally@.service" "$tmp/units/daytally@.service" && fail "ExecStart is not /usr/bin/daytally"
    sed "s|^ExecStart=/usr/bin/daytally |ExecStart=$root/usr/bin/daytally |" "$units/daytally-board.service" \
        >"$tmp/units/daytally-board.service"
    cp "$units/daytally@.timer" "$units/daytally-board.timer" "$tmp/units/"
    for unit in daytally@NODE1.timer daytally-board.timer; do
        report=$(MANPATH=$root/usr/share/man systemd-analyze verify "$tmp/units/$unit" 2>&1) ||
            fail "systemd-analyze verify of the installed $unit: $report"
        [ -z "$report" ] || fail "systemd-analyze verify of the installed $unit warns: $report"
    done
    echo "systemd-analyze verify: the installed units pass"
else
    echo "systemd-analyze is not installed: the installed units are not verified"
fi

dpkg --force-depends -r daytally >"$tmp/dpkg.out" 2>&1 || fail "dpkg -r: $(cat "$tmp/dpkg.out")"
[ ! -e "$root/usr/bin/daytally" ] || fail "daytally is left after dpkg -r"
[ ! -e "$root/usr/share/doc/daytally/examples/systemd/daytally@.timer" ] || fail "the units are left after dpkg -r"
echo "PASS: Debian package"
