#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole suite headless, then the fuzz targets.
set -uo pipefail
cd "$(dirname "$0")"
. scripts/common.sh

# Private folders for Qt. The runtime folder is set before the build too: listing the tests runs
# the test programs, and Qt warns when it has none.
runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime/run"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

set -e
vyro_install "${VYRO_BUILD_PACKAGES[@]}" "${VYRO_TEST_PACKAGES[@]}"
vyro_build build
set +e

export QT_QPA_PLATFORM=offscreen
export XDG_DATA_HOME="$runtime/data" XDG_CONFIG_HOME="$runtime/config"
export QTWEBENGINE_DISABLE_SANDBOX=1
mkdir -p -m 700 "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"

(cd build && ctest --output-on-failure -j"$(nproc)" --timeout 300)
status=$?

# Fuzz targets: a second tree built with clang, libFuzzer and the address and undefined-behaviour
# sanitizers; each target runs for a bounded time on its seed corpus.
fuzz_status=0
if [ -n "$(ls fuzz/*/CMakeLists.txt 2>/dev/null)" ]; then
  set -e
  vyro_build build-fuzz vyro_fuzzers
  set +e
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
fi

[ $status -eq 0 ] && [ $fuzz_status -eq 0 ]
