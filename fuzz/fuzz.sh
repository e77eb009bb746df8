#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs each for a
# bounded time, several at once.
#   FUZZ_SECONDS  seconds per target (default 60)
#   FUZZ_JOBS     targets run at the same time (default: the number of cores)
#   FUZZ_BUILD_JOBS  parallel compile jobs (default: the number of cores)
#   FUZZ_TARGETS  names to run (default: every fuzz_* target built)
#   FUZZ_IF_AVAILABLE=1  skip quietly when clang's fuzzer runtime is missing
# New corpus entries go to build-fuzz/corpus/<target>/, crashes to
# build-fuzz/artifacts/, logs to build-fuzz/logs/. Fails when any target
# reports a crash, leak, timeout or sanitizer finding.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}
# Absolute paths: the whole-run target works in a folder of its own.
build=$(pwd)/build-fuzz
cxx=${FUZZ_CXX:-clang++}

probe_dir=$(mktemp -d)
trap 'rm -rf "$probe_dir"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
    >"$probe_dir/probe.cpp"
if ! command -v "$cxx" >/dev/null 2>&1 ||
   ! "$cxx" -fsanitize=fuzzer,address,undefined "$probe_dir/probe.cpp" -o "$probe_dir/probe" >/dev/null 2>&1; then
    if [ "${FUZZ_IF_AVAILABLE:-0}" = 1 ]; then
        echo "fuzz: $cxx with the libFuzzer runtime is not available; fuzz smoke skipped"
        exit 0
    fi
    echo "fuzz: needs $cxx with the libFuzzer runtime (libclang-rt-14-dev)" >&2
    exit 1
fi

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" \
    -DHD61_FUZZ=ON -DHD61_TESTS=OFF >/dev/null
cmake --build "$build" -j "${FUZZ_BUILD_JOBS:-$(nproc 2>/dev/null || echo 2)}" >/dev/null

if [ -n "${FUZZ_TARGETS:-}" ]; then
    targets=$FUZZ_TARGETS
else
    targets=$(cd "$build/fuzz" && ls fuzz_* | sed 's/^fuzz_//')
fi
mkdir -p "$build/logs" "$build/artifacts"

run_one() {
    local name=$1 seconds=$2 build=$3
    mkdir -p "$build/corpus/$name"
    local seeds=()
    [ -d "fuzz/corpus/$name" ] && seeds=("$(pwd)/fuzz/corpus/$name")
    if "$build/fuzz/fuzz_$name" "$build/corpus/$name" "${seeds[@]}" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=70000 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-" \
        >"$build/logs/$name.log" 2>&1; then
        local runs
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$name.log")
        echo "fuzz $name: ok, ${runs:-?} runs"
    else
        echo "fuzz $name: FAILED, see $build/logs/$name.log"
        grep -m5 -E 'ERROR|fuzz check failed|runtime error|Test unit written' "$build/logs/$name.log" || true
        return 1
    fi
}
export -f run_one

echo "fuzz: $(echo $targets | wc -w) targets, ${seconds}s each, $jobs at a time"
printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$build"
