#!/usr/bin/env python3
"""Writes the listening sheet, docs/sounds.md, and its spectrograms in docs/sound/.

Reads the sound maker's table (sounds.tsv in the generated sound folder), groups the clips by
effect, and draws sox spectrograms of the two themes and of a headless fight rendered with
--audio-out. Run after a build:

    python3 tools/sound_sheet.py build/release

Needs sox (scripts/common.sh lists it in SB_PACKAGES_DOCS).
"""
import csv
import os
import subprocess
import sys
from collections import OrderedDict

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "release")
    sounds = os.path.join(build, "sounds")
    pictures = os.path.join(ROOT, "docs", "sound")
    os.makedirs(pictures, exist_ok=True)
    rows = list(csv.DictReader(open(os.path.join(sounds, "sounds.tsv")), delimiter="\t"))

    effects = OrderedDict()
    for r in rows:
        effects.setdefault(r["effect"], []).append(r)

    fight = os.path.join(build, "sheet-fight.wav")
    subprocess.run([os.path.join(build, "snackbrawl"), "--headless", "--autoplay", "--frames", "1800",
                    "--seed", "3", "--data-dir", os.path.join(build, "sheet-data"), "--audio-out", fight],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for name, source, title in [("main_theme", os.path.join(sounds, "music_main.wav"), "Main theme"),
                                ("boss_theme", os.path.join(sounds, "music_boss.wav"), "Boss theme"),
                                ("fight", fight, "A fight: seed 3, 30 s, the game's own mix")]:
        subprocess.run(["sox", source, "-n", "remix", "1,2", "spectrogram", "-x", "1200", "-y", "360", "-z", "90",
                        "-t", title, "-o", os.path.join(pictures, name + ".png")], check=True)
    stats = subprocess.run(["sox", fight, "-n", "stats"], capture_output=True, text=True).stderr

    out = []
    out.append("# Listening sheet\n")
    out.append("Every effect of the sound bank in its declaration order, what it is meant to sound like, and how")
    out.append("its clips measure; then the two themes and a whole fight as spectrograms. Made by")
    out.append("`python3 tools/sound_sheet.py build/release` from the sound maker's table (`tools/soundgen`")
    out.append("writes `sounds.tsv` beside the clips) and sox. Effects are peak-normalised to -1 dBFS (the bank's")
    out.append("volumes balance them); DC is the mean sample, edge the larger of the first and last sample")
    out.append("(0 means the clip starts and ends at rest: no click).\n")
    out.append("| # | effect | clips | sounds like | length (s) | peak (dBFS) | RMS (dBFS) | max DC | max edge |")
    out.append("| --- | --- | --- | --- | --- | --- | --- | --- | --- |")
    index = 0
    for name, clips in effects.items():
        if name.startswith("music_"):
            continue
        index += 1
        lengths = [float(c["seconds"]) for c in clips]
        peaks = [float(c["peak_dbfs"]) for c in clips]
        rms = [float(c["rms_dbfs"]) for c in clips]
        dc = max(abs(float(c["dc"])) for c in clips)
        edge = max(float(c["edge"]) for c in clips)
        length = f"{min(lengths):.2f}" if min(lengths) == max(lengths) else f"{min(lengths):.2f}-{max(lengths):.2f}"
        peak = "silent" if max(peaks) < -150 else f"{max(peaks):.1f}"
        level = "-" if max(rms) < -150 else f"{min(rms):.1f} to {max(rms):.1f}"
        out.append(f"| {index} | `{name}` | {len(clips)} | {clips[0]['sound']} | {length} | {peak} | {level} | "
                   f"{dc:.4f} | {edge:.4f} |")
    out.append("")
    out.append("## Themes\n")
    out.append("| file | what | length (s) | peak (dBFS) | RMS (dBFS) |")
    out.append("| --- | --- | --- | --- | --- |")
    for name in ("music_main", "music_boss"):
        c = effects[name][0]
        out.append(f"| `{c['file']}` | {c['sound']} | {float(c['seconds']):.1f} | {c['peak_dbfs']} | {c['rms_dbfs']} |")
    out.append("")
    out.append("Both loop without a seam: each is rendered twice through and the second pass kept, so the clip")
    out.append("begins with the tails of its own ending. The main theme plays at the music group's rest level")
    out.append("(-4.5 dB, low-passed at 9.5 kHz); the boss theme waits at -80 dB until `BossThemeIn`.\n")
    out.append("![Main theme](sound/main_theme.png)\n")
    out.append("![Boss theme](sound/boss_theme.png)\n")
    out.append("## A fight\n")
    out.append("`snackbrawl --headless --autoplay --frames 1800 --seed 3 --audio-out fight.wav`: the main theme")
    out.append("throughout, the board's ticks and pops while the chain is drawn, each combo's whooshes, punches")
    out.append("and kicks (the full-height lines), shouts, damage chimes and coins.\n")
    out.append("![A fight](sound/fight.png)\n")
    out.append("sox `stats` of that file:\n")
    out.append("```")
    out.extend(l for l in stats.strip().splitlines() if l.split()[0] in ("DC", "Pk", "RMS", "Length", "Flat"))
    out.append("```")
    with open(os.path.join(ROOT, "docs", "sounds.md"), "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
