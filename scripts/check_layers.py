#!/usr/bin/env python3
"""Fails when an include of the code goes up a layer or across to a sibling.

The layers are read from the ```layers block of docs/architecture.md: one line
per level, bottom first, each naming the folders of that level. A file belongs
to the longest folder named that holds it; it may include its own folder's
files and those of lower levels, never a sibling's or a higher one's. Tests,
benchmarks and the test support (testing/) may include anything.
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
page = (root / "docs/architecture.md").read_text(encoding="utf-8")
block = re.search(r"^```layers\n(.*?)^```", page, re.S | re.M)
if not block:
    sys.exit("docs/architecture.md has no ```layers block")

level = {}
for number, line in enumerate(block.group(1).splitlines()):
    for folder in line.split():
        level[folder] = number


def owner(path):
    """The folder named in the layers that holds path, the longest one."""
    best = None
    for folder in level:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
faults = []
unplaced = set()
for top in ("lib", "tools", "qt", "programs"):
    for file in sorted((root / top).rglob("*")):
        if file.suffix not in (".h", ".cpp") or {"tests", "bench"} & set(file.parts):
            continue
        rel = file.relative_to(root).as_posix()
        mine = owner(rel)
        if mine is None:
            unplaced.add(str(pathlib.PurePosixPath(rel).parent))
            continue
        for number, line in enumerate(file.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            match = include.match(line)
            if not match or "/" not in match.group(1):
                continue
            theirs = owner(match.group(1))
            if theirs is None or theirs == mine:
                continue
            if level[theirs] >= level[mine]:
                how = "across to a sibling" if level[theirs] == level[mine] else "up a layer"
                faults.append(f"{rel}:{number}: {line.strip()}  ({mine} includes {theirs}: {how})")

for folder in sorted(unplaced):
    faults.append(f"{folder}: a folder of code that docs/architecture.md does not place in a layer")
for fault in faults:
    print(fault)
print(f"{len(faults)} include(s) against the layers" if faults else "every include points down a layer")
sys.exit(1 if faults else 0)
