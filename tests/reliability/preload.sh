# shellcheck shell=bash
# Sourced by the tests that preload a small library of hooks into the program.

# True when a C compiler can build the library and the program can take it: a sanitizer's
# runtime must come first and would refuse it. Otherwise says why and fails.
can_preload() {
    compiler=${CC:-cc}
    if ! command -v "$compiler" >/dev/null; then
        echo "SKIP: no C compiler for the hooks"
        return 1
    fi
    # Read whole first: grep -q may stop reading before ldd has written all.
    if grep -q libasan <<<"$(ldd "$program" 2>/dev/null)"; then
        echo "SKIP: a preloaded library cannot come before the sanitizer's runtime"
        return 1
    fi
}

# Builds the library of hooks (hooks.c, whose head says what each does) into the directory
# given, as hooks.so that every user may preload; fails (and says why) where none can be built
# or preloaded.
build_preload_hooks() {  # directory
    can_preload || return 1
    "$compiler" -shared -fPIC -O2 -o "$1/hooks.so" "$(dirname "${BASH_SOURCE[0]}")/hooks.c" -ldl
    chmod 755 "$1/hooks.so"
}
