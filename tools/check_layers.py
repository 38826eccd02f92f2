#!/usr/bin/env python3
"""Checks the layering of the code against the target table of docs/architecture.md.

Every file of a library folder may include headers of its own library and of the libraries it
depends on, directly or through them, as the table's "depends on" column lists them. Names in
that column are target names (`kit`, `level_flow`, `engine_ui`), engine parts ("engine core,
data" names engine_core and engine_data; in the engine's own rows the bare names are engine
parts), or outside libraries (SDL2, Bullet, ...), which this check leaves alone. Rows whose
column is "everything" or "the targets they test/measure" (the app, tests, benchmarks) are not
checked.
engine/ includes nothing outside engine/.

Prints one line per include that breaks the table and exits 1 if there is any.
Usage: tools/check_layers.py [REPO]
"""

import re
import subprocess
import sys
from pathlib import Path

ROOT = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent)
TABLE_DOC = ROOT / "docs" / "architecture.md"
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def read_table():
    """target -> (folder, [dependency words]) from the "## Targets" table."""
    rows = {}
    in_targets = False
    for line in TABLE_DOC.read_text(encoding="utf-8").splitlines():
        if line.startswith("## "):
            in_targets = line.strip() == "## Targets"
            continue
        if not in_targets or not line.startswith("|"):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) != 3 or cells[0] in ("target", "---") or set(cells[0]) <= set("-"):
            continue
        targets = re.findall(r"`([^`]+)`", cells[0])
        folder = cells[1]
        deps = re.sub(r"\([^)]*\)", "", cells[2])  # remarks in brackets
        words = [w.strip() for w in deps.split(",") if w.strip()]
        for t in targets:
            rows[t] = (folder, words)
    if not rows:
        sys.exit(f"check_layers: no target table under '## Targets' in {TABLE_DOC}")
    return rows


def resolve(rows):
    """target -> set of targets it depends on directly, for the rows of library folders."""
    direct = {}
    for target, (folder, words) in rows.items():
        if words == ["everything"] or words[0].startswith("the targets") or not (ROOT / folder).is_dir():
            continue  # the app, tests and benchmarks
        engine_mode = target.startswith("engine_")
        deps = set()
        for w in words:
            if w.startswith("engine "):
                engine_mode = True
                w = w[len("engine "):]
            if w in rows:
                deps.add(w)
            elif engine_mode and f"engine_{w}" in rows:
                deps.add(f"engine_{w}")
            # anything else is an outside library
        direct[target] = deps
    return direct


def closure(direct, target, seen=None):
    seen = set() if seen is None else seen
    for d in direct.get(target, ()):
        if d not in seen:
            seen.add(d)
            closure(direct, d, seen)
    return seen


def main():
    rows = read_table()
    direct = resolve(rows)
    folders = {t: rows[t][0].rstrip("/") for t in rows if (ROOT / rows[t][0]).is_dir()}

    def owner(path):
        """The target whose folder holds `path` most closely (engine/input/sdl before engine/input)."""
        best = None
        for t, f in folders.items():
            if (path == f or path.startswith(f + "/")) and (best is None or len(f) > len(folders[best])):
                best = t
        return best

    files = subprocess.run(["git", "ls-files", "*.h", "*.cpp"], cwd=ROOT, capture_output=True, text=True,
                           check=True).stdout.split()
    faults = []
    for file in files:
        source = owner(file)
        if source is None:
            continue
        allowed = closure(direct, source) | {source} if source in direct else None
        for n, line in enumerate((ROOT / file).read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            header = m.group(1)
            if not (ROOT / header).is_file():
                continue  # a header beside the file or of an outside library
            target = owner(header)
            if file.startswith("engine/") and not header.startswith("engine/"):
                faults.append(f"{file}:{n}: includes {header}: engine/ includes nothing outside engine/")
            elif allowed is not None and target is not None and target not in allowed:
                faults.append(f"{file}:{n}: includes {header} ({target}), but {source} depends only on "
                              f"{', '.join(sorted(closure(direct, source))) or 'no other target'}")
    for f in faults:
        print(f, flush=True)
    if faults:
        print(f"check_layers: {len(faults)} includes break the target table of docs/architecture.md", file=sys.stderr)
        return 1
    print(f"check_layers: {len(direct)} targets keep to the table of docs/architecture.md")
    return 0


if __name__ == "__main__":
    sys.exit(main())
