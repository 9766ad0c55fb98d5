#!/usr/bin/env bash
# The README's two commands: every build runs a bounded number of jobs; the first configures the
# program and the demo alone, with no test among its targets and no GoogleTest needed; the
# second configures the tests as well. Each is configured as written, in a build directory of
# the test's own. Usage: test_readme_commands.sh SOURCE_DIR
# shellcheck source-path=SCRIPTDIR source=../support/script.sh
source "$(dirname "$0")/../support/script.sh"
source_dir=$(cd "$1" && pwd)
need_commands cmake
tmp=$(script_temporary_directory)
script_remove_at_exit "$tmp"

# The lines of the README's sh blocks, and the first two blocks' first lines.
sh_lines=$(awk '/^```sh$/ { inside = 1; block++; next } /^```$/ { inside = 0; next } inside { print block "\t" $0 }' \
    "$source_dir/README.md")
first=$(awk -F'\t' '$1 == 1 { print $2; exit }' <<<"$sh_lines")
second=$(awk -F'\t' '$1 == 2 { print $2; exit }' <<<"$sh_lines")
grep -q 'examples/demo.sh' <<<"$first" || fail "the first command does not run the demo: $first"
grep -q 'ctest' <<<"$second" || fail "the second command does not run the tests: $second"

# No build of the README starts jobs without bound.
while IFS= read -r line; do
    [[ "$line" == *"cmake --build"* ]] || continue
    jobs=$(grep -oE -- '-j *("\$\(nproc\)"|[0-9]+)?' <<<"$line" || true)
    [ -n "$jobs" ] || fail "a build without -j: $line"
    while IFS= read -r option; do
        [[ "$option" =~ ^-j\ *(\"\$\(nproc\)\"|[0-9]+)$ ]] || fail "a build with unbounded jobs: $line"
    done <<<"$jobs"
done < <(cut -f2- <<<"$sh_lines")

# The configure step of a command, as written, in a build directory of its own.
configure() {  # command, build directory, extra options...
    local command=$1 build=$2
    shift 2
    local step=${command%% && *}
    [[ "$step" == "cmake -S . -B build"* ]] || fail "the command does not begin with its configure step: $command"
    local options=${step#cmake -S . -B build}
    # shellcheck disable=SC2086  # the options as the README writes them
    cmake -S "$source_dir" -B "$build" $options "$@" >"$build.log" 2>&1 || fail "configure: $(cat "$build.log")"
}
targets() { cmake --build "$1" --target help | sed -n 's/^\.\.\. \([^ ]*\).*/\1/p'; }

# The first needs no GoogleTest, and builds no test.
configure "$first" "$tmp/first" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
first_targets=$(targets "$tmp/first")
for program in daytally bulletin-view; do
    grep -qx "$program" <<<"$first_targets" || fail "the first command does not build $program"
done
! grep -q '_tests$' <<<"$first_targets" || fail "the first command builds tests: $(grep '_tests$' <<<"$first_targets" | tr '\n' ' ')"

# The second, run after the first in the same build directory, builds the tests.
configure "$second" "$tmp/first" -UCMAKE_DISABLE_FIND_PACKAGE_GTest
grep -q '_tests$' <<<"$(targets "$tmp/first")" || fail "the second command builds no test"
echo "PASS: the README's commands"
