#!/usr/bin/env python3
"""Measures how the game's resident memory grows over a long autoplay run.

Runs `pinball --headless --autoplay --levels N` and reads VmRSS from /proc at the warm-up level
and at the last level outcome (the game prints one "level ..." line per outcome). RssAnon (the
heap and other anonymous memory) is given beside it: VmRSS also counts the pages of the binary
that are in memory, which the kernel drops and reads back as it pleases, so on a busy machine
VmRSS can even fall while the heap grows.

  tools/measure_rss.py [--binary build/dev/app/pinball] [--levels 5000] [--warmup 50]
"""
import argparse
import os
import subprocess
import sys
import tempfile


def rss_kb(pid, field="VmRSS"):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except OSError:
        return None
    return None


def reading_of(pid):
    rss, anon = rss_kb(pid), rss_kb(pid, "RssAnon")
    return None if rss is None or anon is None else (rss, anon)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default="build/dev/app/pinball")
    parser.add_argument("--levels", type=int, default=5000)
    parser.add_argument("--warmup", type=int, default=50)
    parser.add_argument("--every", type=int, default=0, help="also print VmRSS every this many levels")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as folder:
        prefs = os.path.join(folder, "m.sqlite")
        # One outcome more than measured: after its last outcome the game quits and frees its memory,
        # which a reading taken at that moment would see.
        command = ["stdbuf", "-oL", args.binary, "--headless", "--autoplay", "--levels", str(args.levels + 1),
                   "--prefs", prefs]
        game = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        outcomes, warm, last = 0, None, None
        for line in game.stdout:
            if not line.startswith("level "):
                continue
            outcomes += 1
            if outcomes > args.levels:
                continue
            reading = reading_of(game.pid)
            if reading is not None:
                last = (outcomes, reading)
            if args.every and outcomes % args.every == 0 and reading is not None:
                print(f"level {outcomes}: {reading[0]} kB (RssAnon {reading[1]} kB)", flush=True)
            if outcomes == args.warmup:
                warm = (outcomes, reading)
        code = game.wait()
    if code != 0 or warm is None or last is None:
        print(f"measure_rss: the game ended with code {code} after {outcomes} outcomes", file=sys.stderr)
        return 1
    print(f"VmRSS at level {warm[0]}: {warm[1][0]} kB (RssAnon {warm[1][1]} kB)")
    print(f"VmRSS at level {last[0]}: {last[1][0]} kB (RssAnon {last[1][1]} kB)")
    print(f"growth: {last[1][0] - warm[1][0]} kB (RssAnon {last[1][1] - warm[1][1]} kB)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
