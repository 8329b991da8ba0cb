#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole suite headless; then builds the sanitizer
# tree and runs the whole suite again there, under the address, leak and undefined-behaviour
# sanitizers; then the fuzz targets. Prints how long each stage took.
set -uo pipefail
cd "$(dirname "$0")"
. scripts/common.sh

# Each stage's time, printed at the end, also when a stage stops the run.
stage_times=()
stage_start=$SECONDS
stage_done() {
  stage_times+=("$(printf '  %-17s %5d s' "$1" $((SECONDS - stage_start)))")
  stage_start=$SECONDS
}
print_stage_times() {
  [ ${#stage_times[@]} -eq 0 ] && return
  echo "Stage times ($(nproc) cores):"
  printf '%s\n' "${stage_times[@]}"
}

# Private folders for Qt. The runtime folder is set before the build too: listing the tests runs
# the test programs, and Qt warns when it has none.
runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'print_stage_times; rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime/run"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

set -e
vyro_install "${VYRO_BUILD_PACKAGES[@]}" "${VYRO_TEST_PACKAGES[@]}"
stage_done install
vyro_build build
stage_done build
set +e

export QT_QPA_PLATFORM=offscreen
export XDG_DATA_HOME="$runtime/data" XDG_CONFIG_HOME="$runtime/config"
export QTWEBENGINE_DISABLE_SANDBOX=1
mkdir -p -m 700 "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
# With no session bus given, D-Bus starts one for an X display by forking the program, threads and
# all; in the sanitizer tree the forked copy can deadlock on the allocator's lock, and the program
# waits for it for ever. The tests get an address where no bus listens instead; a bus already
# given is kept.
export DBUS_SESSION_BUS_ADDRESS=${DBUS_SESSION_BUS_ADDRESS:-unix:path=$runtime/no-session-bus}

(cd build && ctest --output-on-failure -j"$(nproc)" --timeout 300)
status=$?
stage_done suite

# The sanitizer tree: the same programs and tests built with clang, AddressSanitizer (with its
# leak check) and UndefinedBehaviorSanitizer, and the libFuzzer targets. The whole suite runs
# there again; a sanitizer finding ends its program with a failure, so the test fails.
set -e
vyro_build build-fuzz
stage_done "sanitizer build"
set +e

vyro_sanitizer_env
(cd build-fuzz && ctest --output-on-failure -j"$(nproc)" --timeout 600)
sanitizer_status=$?
stage_done "sanitizer suite"

# Fuzz targets: each runs for a bounded time on its seed corpus.
fuzz_status=0
if [ -n "$(ls fuzz/*/CMakeLists.txt 2>/dev/null)" ]; then
  seconds=${VYRO_FUZZ_SECONDS:-60}
  pids=()
  for target in build-fuzz/fuzz/*; do
    [ -f "$target" ] && [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus="$runtime/corpus-$name"
    mkdir -p "$corpus"
    cp -r "fuzz/corpus/$name/." "$corpus/" 2>/dev/null
    ( "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
        "$corpus" >"$runtime/fuzz-$name.log" 2>&1 \
      && echo "fuzz $name: no crash in ${seconds}s" \
      || { echo "fuzz $name: FAILED"; tail -40 "$runtime/fuzz-$name.log"; exit 1; } ) &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || fuzz_status=1; done
  stage_done fuzz
fi

[ $status -ne 0 ] && vyro_report_failures build
[ $sanitizer_status -ne 0 ] && vyro_report_failures build-fuzz
[ $status -ne 0 ] && echo "The suite failed."
[ $sanitizer_status -ne 0 ] && echo "The suite failed under the sanitizers (build-fuzz)."
[ $fuzz_status -ne 0 ] && echo "A fuzz target failed."
[ $status -eq 0 ] && [ $sanitizer_status -eq 0 ] && [ $fuzz_status -eq 0 ]
