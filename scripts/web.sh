#!/usr/bin/env bash
# The browser build, sourced by ./run and ./test after scripts/common.sh:
#   sb_web_build    builds the game with Debian's emscripten into build/web/ (the page, the .wasm,
#                   its data); the libraries come from Debian's source packages (web-deps.sh)
#   sb_web_serve    serves build/web/ on 127.0.0.1 and prints the address
#   sb_web_test     runs the browser tests (Debian's Chromium driven by puppeteer-core)
source "$ROOT/scripts/web-deps.sh"

SB_PACKAGES_WEB="emscripten dpkg-dev chromium fonts-lato nlohmann-json3-dev libcli11-dev ccache cmake ninja-build"
SB_WEB_OUT="$ROOT/build/web"
# puppeteer-core 25 and later need Node.js 22; the machines run Node.js 20.
SB_PUPPETEER="puppeteer-core@24.43.1"

sb_web_node() {
    if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
        sb_install nodejs npm
    fi
}

sb_web_build() {
    sb_install $SB_PACKAGES_WEB || return 1
    sb_web_node || return 1
    command -v emcc >/dev/null || { echo "emcc not found although emscripten is installed." >&2; return 1; }
    # Debian's emcc runs its JavaScript tools with the machine's node, which must find Debian's
    # node modules (acorn, ...).
    export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
    local prefix
    prefix="$(sb_web_deps | tail -n1)" && [ -d "$prefix" ] || { echo "The WebAssembly libraries could not be built." >&2; return 1; }
    # The header-only libraries, seen through the prefix so no host include folder is searched.
    mkdir -p "$prefix/host-include" &&
        ln -sfn /usr/include/nlohmann "$prefix/host-include/nlohmann" &&
        ln -sfn /usr/include/CLI "$prefix/host-include/CLI" || return 1

    local dir="$ROOT/build/web-cmake"
    if [ ! -f "$dir/build.ninja" ] || ! grep -q "SB_WEB_PREFIX:PATH=$prefix\$" "$dir/CMakeCache.txt" 2>/dev/null; then
        rm -rf "$dir" || return 1
        local launcher=()
        command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
        emcmake cmake -S "$ROOT" -B "$dir" -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=Release \
            -DSB_BENCH=OFF "-DSB_WEB_PREFIX:PATH=$prefix" "-DSB_WEB_OUTPUT=$SB_WEB_OUT" >/dev/null || return 1
    fi
    cmake --build "$dir" -j "$JOBS" || return 1
    echo "Browser build: $SB_WEB_OUT"
}

# sb_web_serve [PORT]: a plain static server of build/web/ on 127.0.0.1.
sb_web_serve() {
    sb_web_node
    exec node "$ROOT/web/serve.cjs" "$SB_WEB_OUT" "${1:-8080}"
}

# puppeteer-core from npm, once per version, in the cache; the browser is Debian's Chromium.
sb_web_puppeteer() {
    local dir="$SB_WEB_CACHE/npm-${SB_PUPPETEER//[@\/]/_}"
    if [ ! -f "$dir/.done" ]; then
        echo "Installing $SB_PUPPETEER from npm ..." >&2
        rm -rf "$dir" && mkdir -p "$dir"
        (cd "$dir" && echo '{"private": true}' >package.json &&
            PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --loglevel=error "$SB_PUPPETEER" >&2) ||
            { echo "npm install $SB_PUPPETEER failed." >&2; return 1; }
        touch "$dir/.done"
    fi
    echo "$dir/node_modules"
}

sb_web_test() {
    sb_install chromium || return 1
    sb_web_node || return 1
    local modules
    modules="$(sb_web_puppeteer)" || return 1
    local shots="$ROOT/build/web-test"
    rm -rf "$shots" && mkdir -p "$shots" || return 1
    [ -x "$ROOT/build/release/snackbrawl" ] ||
        { echo "The start-screen test compares with build/release/snackbrawl: build it first." >&2; return 1; }
    NODE_PATH="$modules" SB_WEB_OUT="$SB_WEB_OUT" SB_WEB_SHOTS="$shots" SB_DESKTOP="$ROOT/build/release/snackbrawl" \
        node "$ROOT/tests/web/browser_tests.cjs"
}
