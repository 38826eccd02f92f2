#!/usr/bin/env python3
"""Builds the seed corpus of each fuzz target (fuzz/*_fuzzer.cpp) from the shipped assets and the
hand-made files of fuzz/seeds/, and a dictionary of the scene format's words for the scene
fuzzer. Everything goes under OUT (tools/fuzz.sh uses build/fuzz/work), never into git.

Usage: tools/fuzz_seeds.py OUT
  OUT/seeds/<target>/   one file per seed (target: scene, tap_script, rich_text, ...)
  OUT/scene.dict        the keys and type names of the shipped scene files
"""

import hashlib
import json
import shutil
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"
TARGETS = ["scene", "tap_script", "rich_text", "encrypted_prefs", "level_record"]
RICH_TEXT_BASE_SIZE = b"$"  # the rich-text fuzzer's first byte is the base size: 36 px


def strings_and_keys(value, strings, keys):
    if isinstance(value, dict):
        for k, v in value.items():
            keys.add(k)
            strings_and_keys(v, strings, keys)
    elif isinstance(value, list):
        for v in value:
            strings_and_keys(v, strings, keys)
    elif isinstance(value, str):
        strings.add(value)


def put(folder, data):
    folder.mkdir(parents=True, exist_ok=True)
    (folder / hashlib.sha1(data).hexdigest()).write_bytes(data)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = Path(sys.argv[1])
    seeds = out / "seeds"
    shutil.rmtree(seeds, ignore_errors=True)
    for target in TARGETS:
        (seeds / target).mkdir(parents=True)
        for f in sorted((ROOT / "fuzz" / "seeds" / target).glob("*")):
            put(seeds / target, f.read_bytes())

    strings, keys = set(), set()
    for f in sorted(ASSETS.rglob("*.json")):
        data = f.read_bytes()
        if f.name != "build.json" and (f.parent.name in ("scenes", "examples") or "templates" in f.parts):
            put(seeds / "scene", data)
        strings_and_keys(json.loads(data), strings, keys)
    for f in sorted((ROOT / "tests" / "fixtures" / "levels").glob("*.txt")):  # the levels' scripted runs
        put(seeds / "tap_script", f.read_bytes())
    for s in sorted(strings):
        if "<" in s and ">" in s:  # the labels' marked-up texts
            put(seeds / "rich_text", RICH_TEXT_BASE_SIZE + s.encode())

    words = sorted(w for w in keys | {s for s in strings if s.isidentifier()} if w.isascii() and w.isprintable())
    with open(out / "scene.dict", "w", encoding="utf-8") as d:
        for token in ["{", "}", "[", "]", ":", ",", "null", "true", "false", "-1", "1e39", "0.5", '""']:
            d.write(json.dumps(token) + "\n")
        for w in words:
            d.write(json.dumps(json.dumps(w)) + "\n")
    for target in TARGETS:
        print(f"fuzz_seeds: {target}: {len(list((seeds / target).iterdir()))} seeds")


if __name__ == "__main__":
    main()
