# shellcheck shell=bash
# Sourced first by a test that mounts small file systems: it runs the test again in a private
# mount namespace of its own, so nothing it mounts is seen outside, or skips (77) where no such
# namespace can be made. Then $program is the program given and $work a temporary directory
# for the mounts, removed at the end (the test unmounts what it mounted there first).
# shellcheck source-path=SCRIPTDIR source=../support/script.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/script.sh"
if [ "${DAYTALLY_PRIVATE_MOUNTS:-}" != 1 ]; then
    unshare -m true 2>/dev/null || skip "no private mount namespace here"
    DAYTALLY_PRIVATE_MOUNTS=1 exec unshare -m --propagation private bash "$0" "$@"
fi
program=$(script_program "$@")
work=$(script_temporary_directory)
script_remove_at_exit "$work"
