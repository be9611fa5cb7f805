# Shared by scripts/play and scripts/test. Sourced, not run.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"
JOBS=${JOBS:-$(nproc)}

# Installs whatever of scripts/packages.txt is missing; does nothing when all is there.
ensure_packages() {
    local missing=() pkg
    while read -r pkg; do
        [[ -z $pkg || $pkg == \#* ]] && continue
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done <"$ROOT/scripts/packages.txt"
    ((${#missing[@]} == 0)) && return 0
    echo "installing: ${missing[*]}"
    local sudo=()
    [[ $(id -u) == 0 ]] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
}

# How the scripts configure a build: optimised as the game ships, with line
# tables only for its debug information (a sanitizer's or a debugger's stack
# shows files and lines), which compiles a good fifth faster than the full
# debug information and makes the same code.
CONFIGURE_FLAGS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")

# Configures (once) and builds the given targets in build/.
build() {
    if [[ ! -f build/CMakeCache.txt ]]; then
        cmake -S . -B build "${CONFIGURE_FLAGS[@]}" >/dev/null
    fi
    cmake --build build -j "$JOBS" "$@"
}

# Runs a command under a virtual X server when there is no display. The
# server does not reset when its last client goes (-noreset): SDL closes a
# probing connection just before it opens its real one, and a connection
# that arrives while the server resets is refused, or accepted and never
# answered.
with_display() {
    if [[ -n ${DISPLAY:-} ]]; then
        "$@"
    else
        xvfb-run -a -s "-noreset -screen 0 1024x768x24" "$@"
    fi
}

# What is left in a folder: the count, then up to five of the names (each
# after a space, relative to the folder), on one line.
temp_leftovers() {
    local folder=$1 count names
    count=$(find "$folder" -mindepth 1 | wc -l)
    names=$(find "$folder" -mindepth 1 -printf ' %P' | cut -d' ' -f1-6)
    echo "$count$names"
}
