#!/usr/bin/env bash
# Checks our save files against .NET's BinaryFormatter (Mono), both ways:
#   1. savetool writes every vector's expected values; Mono reads each file and must print the same JSON;
#   2. Mono writes each record again; savetool reads Mono's file and must print the same JSON.
# Usage: nrbf_peer_check.sh SAVETOOL WORKDIR     (exit 77 = skipped: no Mono or no vectors)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
savetool="${1:?usage: nrbf_peer_check.sh SAVETOOL WORKDIR}"
work="${2:?usage: nrbf_peer_check.sh SAVETOOL WORKDIR}"
vectors="${NRBF_VECTORS:-$here/../../../shared/nrbf/vectors}"
peer="$vectors/../peer"

if ! command -v mono >/dev/null || ! command -v mcs >/dev/null; then
    echo "SKIPPED: mono and mcs are not installed (Debian packages mono-runtime, mono-mcs)"
    exit 77
fi
if [ ! -f "$vectors/full.dat" ] || [ ! -f "$peer/SaveRef.cs" ]; then
    echo "SKIPPED: NRBF vectors or peer sources not found at $vectors (set NRBF_VECTORS)"
    exit 77
fi

bin="$work/bin"
mkdir -p "$bin"
rm -rf "$work/ours" "$work/mono"
mkdir -p "$work/ours" "$work/mono"

# Build the peer into the work folder when a source is newer than it.
if [ ! -f "$bin/NrbfPeerCheck.exe" ] || [ "$here/NrbfPeerCheck.cs" -nt "$bin/NrbfPeerCheck.exe" ] ||
    [ "$peer/SaveRef.cs" -nt "$bin/NrbfPeerCheck.exe" ] || [ "$peer/SaveJson.cs" -nt "$bin/NrbfPeerCheck.exe" ]; then
    "$peer/build.sh" "$bin" >/dev/null
    mcs -nowarn:649,169,414 -optimize+ -r:"$bin/SaveRef.dll" -out:"$bin/NrbfPeerCheck.exe" \
        "$here/NrbfPeerCheck.cs" "$peer/SaveJson.cs"
fi

# 1. Our writer, .NET's reader.
pairs=()
for json in "$vectors"/*.json "$vectors"/crafted/*.json; do
    name="$(basename "$(dirname "$json")")_$(basename "$json" .json)"
    "$savetool" write "$json" "$work/ours/$name.bin"
    pairs+=("$work/ours/$name.bin" "$json")
done
status=0
mono "$bin/NrbfPeerCheck.exe" "$work/mono" "${pairs[@]}" || status=1
# The peer's own tool agrees on the full save.
"$savetool" write "$vectors/full.json" "$work/ours/full_check.bin"
mono "$bin/ReadBack.exe" --expect GameSaveData --check "$vectors/full.json" "$work/ours/full_check.bin" || status=1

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
