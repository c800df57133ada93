#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, FreeType, SDL2_ttf, SDL2_image, Box2D) for
# WebAssembly, from their Debian source packages, with Debian's emscripten. Nothing comes from
# anywhere but the package registry.
#
# Each library is built once into ~/.cache/snackbrawl-web/<package>_<version>-<recipe>/ and reused
# until the package's version, emscripten's version or this recipe changes. All of them are
# installed into one prefix (printed on the last line) that the game's CMake build points at.
#
# Sourced by scripts/web.sh after scripts/common.sh (ROOT, JOBS, sb_install).
set -euo pipefail

SB_WEB_CACHE="${SB_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/snackbrawl-web}"
# Bump when the way every library is built changes (a library's own options are in its key).
SB_WEB_RECIPE=1

# The installed version of the binary package built from a source package, e.g. "2.26.5+dfsg-1".
sb_web_version() {
    apt-cache policy "$1" 2>/dev/null | awk '/Candidate:/ {print $2; exit}'
}

# Source packages come through a private apt state: the system's own sources with deb-src added,
# for this call only; the machine's apt configuration is left as it was.
sb_web_apt_setup() {
    local apt="$SB_WEB_CACHE/apt"
    [ -f "$apt/ready" ] && [ -z "$(find "$apt/ready" -mmin +1440 2>/dev/null)" ] && return 0
    rm -rf "$apt" && mkdir -p "$apt/parts" "$apt/lists/partial" "$apt/cache/archives/partial"
    : >"$apt/sources.list"
    local f
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$apt/sources.list"
    done
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt/parts/$(basename "$f")"
    done
    echo "Fetching the Debian source index (once a day) ..." >&2
    # A repository that carries no sources (a vendor's binary repository) only warns.
    apt-get "${SB_APT_OPTS[@]}" update -qq >&2 || true
    touch "$apt/ready"
}

SB_APT_OPTS=(-o "Dir::Etc::SourceList=$SB_WEB_CACHE/apt/sources.list"
    -o "Dir::Etc::SourceParts=$SB_WEB_CACHE/apt/parts"
    -o "Dir::State::Lists=$SB_WEB_CACHE/apt/lists"
    -o "Dir::Cache=$SB_WEB_CACHE/apt/cache")
# As root apt hands downloads to its sandbox user, who may not write into this cache.
[ "$(id -u)" = 0 ] && SB_APT_OPTS+=(-o APT::Sandbox::User=root)

# sb_web_source SRC_PACKAGE VERSION: unpacks the source (once) and prints its folder.
sb_web_source() {
    local pkg="$1" ver="$2" dir="$SB_WEB_CACHE/src/$1_$2"
    if [ ! -f "$dir/.unpacked" ]; then
        rm -rf "$dir" && mkdir -p "$dir" || return 1
        echo "Fetching the Debian source of $pkg $ver ..." >&2
        sb_web_apt_setup || return 1
        # A version newer than the day-old index (a security update): refresh it once.
        (cd "$dir" && apt-get "${SB_APT_OPTS[@]}" source -qq "$pkg=$ver" >&2) ||
            { rm -f "$SB_WEB_CACHE/apt/ready" && sb_web_apt_setup &&
                (cd "$dir" && apt-get "${SB_APT_OPTS[@]}" source -qq "$pkg=$ver" >&2); } || {
            echo "apt-get source $pkg=$ver failed: the browser build needs Debian's source packages." >&2
            return 1
        }
        local tree
        tree="$(find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n1)"
        [ -n "$tree" ] || { echo "No source tree unpacked for $pkg." >&2; return 1; }
        echo "$tree" >"$dir/.unpacked" || return 1
    fi
    cat "$dir/.unpacked"
}

# sb_web_cmake_lib NAME SRC_PACKAGE BINARY_PACKAGE [cmake options...]: builds and installs one
# library into its own cached prefix, then links it into the shared prefix.
sb_web_cmake_lib() {
    local name="$1" src="$2" bin="$3"; shift 3
    local ver; ver="$(sb_web_version "$bin")" || return 1
    [ -n "$ver" ] || { echo "No version of $bin known to apt." >&2; return 1; }
    # The options are part of the key: changing one library's recipe rebuilds only that library.
    local key; key="$(printf '%s\n' "$@" | md5sum | cut -c1-8)"
    local out="$SB_WEB_CACHE/lib/${name}_${ver}-em${SB_EM_VERSION}-r${SB_WEB_RECIPE}-$key"
    if [ ! -f "$out/.done" ]; then
        local tree; tree="$(sb_web_source "$src" "$ver")" || return 1
        echo "Building $name $ver for WebAssembly ..." >&2
        rm -rf "$out" "$tree/.sb-build" || return 1
        emcmake cmake -S "$tree" -B "$tree/.sb-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_INSTALL_PREFIX="$out" -DCMAKE_PREFIX_PATH="$SB_WEB_PREFIX" \
            -DCMAKE_FIND_ROOT_PATH="$SB_WEB_PREFIX" -DBUILD_SHARED_LIBS=OFF "$@" >"$tree/.sb-build.log" 2>&1 ||
            { tail -n 40 "$tree/.sb-build.log" >&2; return 1; }
        cmake --build "$tree/.sb-build" -j "$JOBS" >>"$tree/.sb-build.log" 2>&1 &&
            cmake --install "$tree/.sb-build" >>"$tree/.sb-build.log" 2>&1 ||
            { tail -n 40 "$tree/.sb-build.log" >&2; return 1; }
        rm -rf "$tree/.sb-build"
        touch "$out/.done" || return 1
    fi
    # One prefix for the game's build: copies are small and keep each library's cache intact.
    cp -a "$out/." "$SB_WEB_PREFIX/" || return 1
    rm -f "$SB_WEB_PREFIX/.done"
}

sb_web_deps() {
    export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
    SB_EM_VERSION="$(cat /usr/share/emscripten/emscripten-version.txt 2>/dev/null | tr -d '"[:space:]')"
    [ -n "$SB_EM_VERSION" ] || { echo "emscripten is not installed." >&2; return 1; }
    SB_WEB_PREFIX="$SB_WEB_CACHE/prefix-em${SB_EM_VERSION}-r${SB_WEB_RECIPE}"
    rm -rf "$SB_WEB_PREFIX" && mkdir -p "$SB_WEB_PREFIX" || return 1

    sb_web_cmake_lib sdl2 libsdl2 libsdl2-dev \
        -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF || return 1
    sb_web_cmake_lib freetype freetype libfreetype-dev \
        -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
        -DFT_DISABLE_BROTLI=ON || return 1
    sb_web_cmake_lib sdl2_ttf libsdl2-ttf libsdl2-ttf-dev \
        -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_INSTALL=ON || return 1
    # The game's art is SVG: the built-in loader (nanosvg) is all it needs.
    sb_web_cmake_lib sdl2_image libsdl2-image libsdl2-image-dev \
        -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
        -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_SVG=ON \
        -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
        -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_INSTALL=ON || return 1
    sb_web_cmake_lib box2d box2d libbox2d-dev \
        -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF || return 1
    echo "$SB_WEB_PREFIX"
}
