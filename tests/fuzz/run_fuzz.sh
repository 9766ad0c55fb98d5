#!/usr/bin/env bash
# Builds the fuzz target with clang (AddressSanitizer, UndefinedBehaviorSanitizer, libFuzzer)
# and runs it over the whole program for SECONDS (default 60). Exits non-zero when it finds a
# crash or a broken promise; the input that shows it is left in BUILD/artifacts.
#   tests/fuzz/run_fuzz.sh 600            # ten minutes, by hand
#   DAYTALLY_FUZZ_BUILD=/tmp/fz tests/fuzz/run_fuzz.sh 60
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${DAYTALLY_FUZZ_BUILD:-$root/build-fuzz}
# More than one job runs that many fuzzing processes side by side, each logging to fuzz-N.log.
jobs=${DAYTALLY_FUZZ_JOBS:-1}
parallel=()
[ "$jobs" -gt 1 ] && parallel=(-jobs="$jobs" -workers="$jobs")

cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDAYTALLY_FUZZ=ON -DDAYTALLY_TESTS=OFF >/dev/null
cmake --build "$build" -j 8 --target daytally_fuzz
bash "$root/tests/fuzz/make_corpus.sh" "$build/seeds"
mkdir -p "$build/corpus" "$build/artifacts"

"$build/daytally_fuzz" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=8192 \
    -dict="$root/tests/fuzz/daytally.dict" -artifact_prefix="$build/artifacts/" \
    -print_final_stats=1 "${parallel[@]}" \
    "$build/corpus" "$build/seeds"
