#!/usr/bin/env bash
# One entry point for building, testing and running the client on Debian 12.
#   ./hm.sh run [client arguments]   install what is missing, build, start the local realm and
#                                    the client at its login screen
#   ./hm.sh test                     install what is missing, build, run every test (also under ASan/UBSan),
#                                    and the race tests under ThreadSanitizer
#   ./hm.sh bench [filter]           build the optimised benchmarks and run them
set -euo pipefail
cd "$(dirname "$0")"
# Paths in the compiler cache are taken relative to the checkout, so a fresh
# clone elsewhere still reuses earlier compilations.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
# Debug information names the build folder; leaving it out of the cache key
# lets every checkout share compilations.
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

PACKAGES=(build-essential cmake ninja-build ccache pkg-config python3
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libssl-dev libgmp-dev libdeflate-dev
  libsquish-dev libpixman-1-dev libstb-dev libjpeg-dev libturbojpeg0-dev libsdl2-dev libx11-dev
  libsecret-1-dev libicu-dev libcurl4-openssl-dev libegl-dev libexpat1-dev
  libgles-dev libegl-mesa0 libgl1-mesa-dri xvfb
  xauth xdotool xclip imagemagick glslang-tools python3-pil python3-contourpy
  libfreetype-dev fonts-dejavu-core libopenal-dev
  libeigen3-dev libopenmesh-dev libmeshoptimizer-dev
  libmpg123-dev libavcodec-dev lame sox
  gnome-keyring libsecret-tools dbus-daemon
  libglm-dev libembree-dev libbullet-dev libpango1.0-dev librecast-dev libboost-dev libqhull-dev libnanoflann-dev libcairo2-dev
  libabsl-dev libpolyclipping-dev)

# The packages of PACKAGES that are not installed, one a line. One query
# for all of them: a second run should not wait on the package manager.
missing_packages() {
  local -A installed=()
  local name status
  while read -r name status; do
    [ "$status" = ii ] && installed[$name]=1
  done < <(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "${PACKAGES[@]}" 2>/dev/null || true)
  local p
  for p in "${PACKAGES[@]}"; do
    [ -n "${installed[$p]:-}" ] || echo "$p"
  done
}

install_packages() {
  local missing
  missing=$(missing_packages)
  [ -z "$missing" ] && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  echo "Installing:" $missing
  $sudo apt-get update -qq
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
}

jobs() { nproc 2>/dev/null || echo 2; }

# Configures a preset's build folder unless it already is: once configured,
# the build itself re-runs CMake when a CMakeLists.txt changes, so a second
# run goes straight to the build.
configure() {
  local dir=build/$1
  if [ -f "$dir/build.ninja" ] && [ -f "$dir/CMakeCache.txt" ] && [ ! CMakePresets.json -nt "$dir/CMakeCache.txt" ]; then
    return 0
  fi
  cmake --preset "$1" >/dev/null
}

build() {
  configure "$1"
  cmake --build --preset "$1" -j "$(jobs)"
}

run_tests() {
  build "$1"
  # A failing test's own output says what failed (a missing tool among others).
  if ctest --preset "$1" -j "$(jobs)" --output-on-failure; then
    return 0
  fi
  # The window, picture and timing tests share the machine with every other
  # test; those that failed run once more, alone, and the run fails if any
  # fails again. The first run's output above stays the record of the failure.
  echo "hm.sh: tests failed with $(jobs) at once; running the failed ones again, one at a time" >&2
  ctest --preset "$1" --rerun-failed --output-on-failure
}

# A whole test run keeps three build folders; a disk that fills part way
# through shows up only as a failed link, so say so before it starts.
warn_low_disk() {
  local free_kb
  free_kb=$(df -Pk . | awk 'NR == 2 { print $4 }')
  if [ -n "$free_kb" ] && [ "$free_kb" -lt $((14 * 1024 * 1024)) ]; then
    echo "hm.sh: only $((free_kb / 1024 / 1024)) GB free here; building and testing every preset needs about 14 GB" >&2
  fi
}

usage() {
  cat <<'USAGE'
usage: ./hm.sh run [client options] | test | bench [filter] | help
  run     install what is missing, build the client, start the local realm and the client
          at its login screen (./hm.sh run --help: the client's own options)
  test    install what is missing, build, run every test (also under ASan/UBSan, and the
          race tests under ThreadSanitizer)
  bench   build the optimised benchmarks and run those whose name holds filter
USAGE
}

cmd=${1:-}
shift || true
case "$cmd" in
  run)
    install_packages
    # Only the client and what it runs are built here; the tests are built by
    # "test".
    if [ ! -x build/dev/Game/Main/Hm ]; then
      echo "Building the client, the local realm and the content kit (build/dev) for the first time:"
      echo "first CMake configures the build folder (up to a minute, without output), then about"
      echo "1,450 compile and link steps, roughly 13 minutes on 4 cores without the compiler"
      echo "cache (much less when it holds them); the [done/total] count shows what is left."
      echo "Later runs rebuild only what changed and start in seconds."
    fi
    configure dev
    cmake --build --preset dev -j "$(jobs)" --target Hm hm_testrealm_server hm_content_build
    # Asked for its options or its build, the client answers without a realm.
    for a in "$@"; do
      case $a in --help | -help | -h | '-?' | --version | -version) exec build/dev/Game/Main/Hm "$a" ;; esac
    done
    until_download=()
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "No desktop display: the client draws off screen and ends once it has logged in and downloaded its first file (xvfb-run -a ./hm.sh run keeps it running with its window on a virtual display until Ctrl-C)."
      until_download=(--until-download)
    fi
    # The local realm runs beside the client and stops when the client ends.
    exec Tools/TestRealm/Main/LocalRealm.sh build/dev build/dev/LocalRealm --player "${until_download[@]}" "$@"
    ;;
  test)
    install_packages
    warn_low_disk
    run_tests dev
    run_tests asan
    # The race tests (cmake/TsanTests.cmake) once more under ThreadSanitizer:
    # a small program, so this build compiles only the libraries it links.
    run_tests tsan
    ;;
  bench)
    install_packages
    build release
    for b in build/release/bench/*Bench; do
      [ -n "${1:-}" ] && [[ "$b" != *"$1"* ]] && continue
      "$b" --benchmark_min_time=0.2
    done
    ;;
  help | -h | --help)
    usage
    ;;
  *)
    [ -n "$cmd" ] && echo "hm.sh: unknown command \"$cmd\"" >&2
    usage >&2
    exit 2
    ;;
esac
