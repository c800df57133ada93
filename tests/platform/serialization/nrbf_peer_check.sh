#!/usr/bin/env bash
# Checks our save files against .NET's BinaryFormatter (Mono), both ways:
#   1. savetool writes every vector's expected values; Mono reads each file and must print the same JSON;
#   2. Mono writes each record again; savetool reads Mono's file and must print the same JSON.
# Usage: nrbf_peer_check.sh SAVETOOL WORKDIR
# The vectors and the .NET side (peer/*.cs, compiled here by mcs) are part of the tree; without Mono the
# check fails: ./test installs it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
savetool="${1:?usage: nrbf_peer_check.sh SAVETOOL WORKDIR}"
work="${2:?usage: nrbf_peer_check.sh SAVETOOL WORKDIR}"
vectors="${NRBF_VECTORS:-$here/../../data/nrbf}"
peer="$here/peer"

if ! command -v mono >/dev/null || ! command -v mcs >/dev/null; then
    echo "FAILED: mono and mcs are not installed (Debian packages mono-runtime, mono-mcs)" >&2
    exit 1
fi
if [ ! -f "$vectors/full.dat" ]; then
    echo "FAILED: NRBF vectors not found at $vectors" >&2
    exit 1
fi

bin="$work/bin"
mkdir -p "$bin"
rm -rf "$work/ours" "$work/mono"
mkdir -p "$work/ours" "$work/mono"

# Build the peer into the work folder when a source is newer than it.
exe="$bin/NrbfPeerCheck.exe"
if [ ! -f "$exe" ] || [ -n "$(find "$peer" -name '*.cs' -newer "$exe")" ]; then
    mcs -nowarn:649,169,414 -optimize+ -out:"$exe" "$peer"/*.cs
fi

# 1. Our writer, .NET's reader.
pairs=()
for json in "$vectors"/*.json "$vectors"/crafted/*.json; do
    name="$(basename "$(dirname "$json")")_$(basename "$json" .json)"
    "$savetool" write "$json" "$work/ours/$name.bin"
    pairs+=("$work/ours/$name.bin" "$json")
done
status=0
mono "$exe" "$work/mono" "${pairs[@]}" || status=1

# 2. .NET's writer, our reader.
read_ok=0
for ((i = 0; i < ${#pairs[@]}; i += 2)); do
    ours="${pairs[i]}"
    json="${pairs[i + 1]}"
    mono_file="$work/mono/$(basename "$ours").mono"
    [ -f "$mono_file" ] || continue
    if "$savetool" print "$mono_file" | cmp -s - "$json"; then
        read_ok=$((read_ok + 1))
    else
        echo "DIFFERS: our reader on $mono_file (written by .NET from $json)" >&2
        status=1
    fi
done
echo "our reader read $read_ok of $((${#pairs[@]} / 2)) files written by .NET as expected"
exit $status
