# Sourced by run.sh and test.sh: the Debian packages the project needs, and a quiet installer that
# only touches apt when something is missing.

# Everything the build tree needs to configure and build: the programs, and beside them the tests
# and benchmarks that the same tree holds (so run.sh and test.sh share one tree). The windows are
# laid out in twips for Arial: Liberation Sans has its widths, so no caption is cut.
VYRO_BUILD_PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-webengine-dev libgl-dev
  libmpv-dev libavformat-dev libavcodec-dev libavutil-dev
  libcurl4-openssl-dev libcdio-dev libcdio-paranoia-dev libasound2-dev libxcb1-dev libxcb-xtest0-dev
  libgtest-dev libgmock-dev libbenchmark-dev libdiscid-dev libtag1-dev
  libsimpleini-dev libinih-dev
  ffmpeg
  fonts-liberation
)
# What running the tests needs besides: tools the tests call (openbox: the window manager that the
# tests of window frames and stacking start on their X server; tint2: the task bar that the tests of
# the program's place in a task bar start beside it; icewm: a second window manager, with a task bar
# of its own, that the full-screen tests run under as well), and clang with its sanitizer and
# libFuzzer runtime for the sanitizer tree, with llvm-symbolizer (package llvm), which puts
# function names and source lines into the sanitizers' reports; gdb, which reads the stacks of a
# program a test finds stuck, for the test's message.
VYRO_TEST_PACKAGES=(
  xvfb xauth openbox tint2 icewm sox python3 clang libclang-rt-14-dev llvm cd-paranoia gdb
)

# vyro_missing_packages PKG...: prints those of the named packages that are not installed.
vyro_missing_packages() {
  [ $# -eq 0 ] && return 0
  local p missing=()
  local -A installed=()
  # One dpkg-query for the whole list; the second letter of the abbreviated status is 'i' for an
  # installed package. Unknown names print nothing (and an error that does not matter here).
  while read -r p; do
    installed[$p]=1
  done < <(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "$@" 2>/dev/null | awk '$2 ~ /^.i/ { print $1 }')
  for p in "$@"; do
    [ -n "${installed[$p]:-}" ] || missing+=("$p")
  done
  echo "${missing[@]}"
}

# vyro_install PKG...: installs those of the named packages that are missing, as root or through
# sudo. apt's own output goes to a log that is shown only when the install fails.
vyro_install() {
  local missing
  missing=$(vyro_missing_packages "$@")
  [ -z "$missing" ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "These Debian packages are missing: $missing" >&2
      echo "Install them as root (apt-get install $missing), or install sudo, then run this again." >&2
      return 1
    fi
    sudo=(sudo)
  fi
  local log started=$SECONDS
  log=$(mktemp "${TMPDIR:-/tmp}/vyro-apt.XXXXXX")
  echo "Installing missing packages: $missing"
  # A source that cannot be reached leaves its old list in place; the install then says what is
  # really missing.
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update >"$log" 2>&1 ||
    echo "apt-get update reported a problem; trying the install anyway." >&2
  # shellcheck disable=SC2086
  if ! "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
         -o Dpkg::Use-Pty=0 $missing >>"$log" 2>&1; then
    tail -n 60 "$log" >&2
    echo "Installing the packages failed (whole apt log: $log)." >&2
    return 1
  fi
  rm -f "$log"
  missing=$(vyro_missing_packages "$@")
  if [ -n "$missing" ]; then
    echo "Still missing after the install: $missing" >&2
    return 1
  fi
  echo "Installed in $((SECONDS - started)) s."
}

# vyro_sanitizer_env: exports the settings of the sanitizer runtimes for the programs of the
# sanitizer tree (build-fuzz). Its build runs some of them (test discovery, the clip painter), and
# its tests run all of them, with the programs they start: run this before either.
vyro_sanitizer_env() {
  local here
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  # Every finding ends the program with a failure status and its stack, so it fails its test:
  # AddressSanitizer and LeakSanitizer always do; undefined behaviour is built not to recover, and
  # halt_on_error covers any check that might be. Static objects that read another file's statics
  # before those are made are reported too.
  # Qt WebEngine's renderer frees with its own allocator what it allocated with the sized operator
  # pair; AddressSanitizer reports that inside the library, with no code of ours on the stack.
  export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:new_delete_type_mismatch=0
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  # The leak check stays on for everything; the few leaks of outside libraries are listed by library.
  export LSAN_OPTIONS=suppressions=$here/lsan-suppressions.txt:print_suppressions=0
}

# vyro_build DIR [TARGET]: configure (cheap when nothing changed) and build one tree. The
# configure output is kept in DIR/configure.log and shown when configuring fails. build-fuzz is the
# sanitizer tree: clang, with the address and undefined-behaviour sanitizers and libFuzzer.
vyro_build() {
  local dir=$1 target=${2:-all}
  local extra=()
  [ "$dir" = build-fuzz ] && extra=(-DVYRO_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
  mkdir -p "$dir"
  if ! cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVYRO_WERROR=ON "${extra[@]}" \
         >"$dir/configure.log" 2>&1; then
    cat "$dir/configure.log" >&2
    echo "Configuring $dir failed." >&2
    return 1
  fi
  if [ "$dir" = build-fuzz ]; then
    (vyro_sanitizer_env && cmake --build "$dir" --target "$target" -j"$(nproc)")
  else
    cmake --build "$dir" --target "$target" -j"$(nproc)"
  fi
}

# Names each test of the last ctest run in the build folder $1 that did not pass, with the end of
# its output. A long run's log can be cut to its end; this report is what stands there.
vyro_report_failures() {
  local dir=$1
  local failed=$dir/Testing/Temporary/LastTestsFailed.log log=$dir/Testing/Temporary/LastTest.log
  [ -s "$failed" ] || return 0
  echo "Tests that did not pass in $dir:"
  local name
  while IFS=: read -r _ name; do
    echo "---- $name (the end of its output)"
    awk -v n="$name" '$2 == "Testing:" && $3 == n { on = 1; next }
                      on && index($0, "\"" n "\" end time:") == 1 { on = 0 }
                      on { print }' "$log" | tail -n 60
  done < "$failed"
}
