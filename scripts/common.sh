# Sourced by run.sh and test.sh: the Debian packages the project needs, and a quiet installer that
# only touches apt when something is missing.

VYRO_BUILD_PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-webengine-dev libgl-dev
  libmpv-dev libcurl4-openssl-dev libcdio-dev libcdio-paranoia-dev libasound2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  ffmpeg
)
VYRO_TEST_PACKAGES=(
  xvfb xauth sox python3 libdiscid-dev libtag1-dev clang libclang-rt-14-dev
)

vyro_missing_packages() {
  local p missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  echo "${missing[@]}"
}

vyro_install() {
  local missing
  missing=$(vyro_missing_packages "$@")
  [ -z "$missing" ] && return 0
  echo "Installing missing packages: $missing"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  # shellcheck disable=SC2086
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  # shellcheck disable=SC2086
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
}

# vyro_build DIR [TARGET]: configure (cheap when nothing changed) and build one tree.
vyro_build() {
  local dir=$1 target=${2:-all}
  local extra=()
  [ "$dir" = build-fuzz ] && extra=(-DVYRO_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVYRO_WERROR=ON "${extra[@]}" >/dev/null
  cmake --build "$dir" --target "$target" -j"$(nproc)"
}
