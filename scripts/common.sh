# Shared by ./run and ./test: install what is missing, then configure and build.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${SB_JOBS:-$(nproc 2>/dev/null || echo 2)}"

# Debian packages the build, the game and the tests need.
SB_PACKAGES_BUILD="cmake ninja-build g++ pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev \
libbox2d-dev nlohmann-json3-dev libcli11-dev libgtest-dev libgmock-dev googletest libbenchmark-dev \
fonts-dejavu-core fonts-lato librsvg2-common ccache \
libfluidsynth-dev timgm6mb-soundfont espeak-ng gnuplot-nox"
# The sound maker (tools/soundgen) renders the themes with FluidSynth and a General MIDI font
# and speaks the shouts with espeak-ng; the listening sheet draws spectrograms with sox. The balance
# simulator (./run --simulate) draws its report's plots with gnuplot.
SB_PACKAGES_DOCS="sox"
SB_PACKAGES_TEST="clang libclang-rt-14-dev mono-runtime mono-mcs xvfb xauth clang-format"

sb_missing() {
  local missing=()
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  echo "${missing[@]:-}"
}

sb_install() {
  local missing
  missing="$(sb_missing "$@")"
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" = 0 ]; then
    echo "Installing: $missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq >/dev/null
    # shellcheck disable=SC2086
    apt-get install -y -qq --no-install-recommends $missing >/dev/null
  else
    echo "Missing Debian packages. Run:"
    echo "  sudo apt-get install -y $missing"
    exit 1
  fi
}

# sb_build DIR [cmake options...]: configure once, then build incrementally; SB_BUILD_TARGET, when
# set, builds only that target (./run needs the game, not every test and tool).
# Compiles go through ccache (kept in ~/.cache/ccache) so a fresh clone or a second checkout
# rebuilds only what differs; paths are made relative so checkouts share the cache.
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1
sb_build() {
  local dir="$1"; shift
  # Configured again when the options differ from the last ones (./run and ./test share
  # build/release and ask for the benchmarks differently).
  if [ ! -f "$dir/build.ninja" ] || [ "$(cat "$dir/.sb-options" 2>/dev/null)" != "$*" ]; then
    local launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    cmake -S "$ROOT" -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
    printf '%s' "$*" >"$dir/.sb-options"
  fi
  cmake --build "$dir" -j "$JOBS" ${SB_BUILD_TARGET:+--target "$SB_BUILD_TARGET"}
}
