# shellcheck shell=bash
# Sourced first by a test that mounts small file systems: it runs the test again in a private
# mount namespace of its own, so nothing it mounts is seen outside, or skips (77) where no such
# namespace can be made.
if [ "${DAYTALLY_PRIVATE_MOUNTS:-}" != 1 ]; then
    if ! unshare -m true 2>/dev/null; then
        echo "SKIP: no private mount namespace here"
        exit 77
    fi
    DAYTALLY_PRIVATE_MOUNTS=1 exec unshare -m --propagation private bash "$0" "$@"
fi
