#!/usr/bin/env python3
"""Checks that every quoted #include of the source tree follows the layer table of docs/architecture.md.

A folder may include its own files and the files of the folders it builds on, directly or through
others; anything else (a folder above it, or one beside it that it does not build on) is refused.
Usage: scripts/check-layers.py [--root DIR]   (exit status 1 when an include breaks the order)
"""

import argparse
import re
import sys
from pathlib import Path

TABLE_HEADING = "## Layers"
ROW = re.compile(r"^\|\s*`([^`]+)`\s*\|(.*)\|\s*$")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}


class TableError(Exception):
    pass


def read_table(doc: Path) -> dict[str, list[str]]:
    """Folder -> the folders it names as built on, in the order the table gives them."""
    if not doc.is_file():
        raise TableError(f"{doc} is missing")
    lines = doc.read_text(encoding="utf-8").splitlines()
    try:
        start = lines.index(TABLE_HEADING) + 1
    except ValueError:
        raise TableError(f"{doc} has no '{TABLE_HEADING}' section") from None
    table: dict[str, list[str]] = {}
    for line in lines[start:]:
        if line.startswith("## "):
            break
        match = ROW.match(line)
        if not match:
            continue
        folder = match.group(1).strip("/")
        if folder in table:
            raise TableError(f"{doc}: '{folder}' has two rows")
        table[folder] = [name.strip("/") for name in re.findall(r"`([^`]+)`", match.group(2))]
    if not table:
        raise TableError(f"{doc}: the '{TABLE_HEADING}' section has no table rows")
    return table


def expand(name: str, table: dict[str, list[str]]) -> list[str]:
    """A top-level name such as `engine` stands for every folder of the table under it."""
    if name in table:
        return [name]
    under = [folder for folder in table if folder.startswith(name + "/")]
    if not under:
        raise TableError(f"'{name}' is built on but has no row of its own")
    return under


def below(table: dict[str, list[str]]) -> dict[str, set[str]]:
    """Folder -> every folder under it, refusing a table whose folders build on each other in a circle."""
    direct = {folder: [d for name in names for d in expand(name, table)] for folder, names in table.items()}
    done: dict[str, set[str]] = {}

    def visit(folder: str, path: list[str]) -> set[str]:
        if folder in path:
            circle = path[path.index(folder):] + [folder]
            raise TableError("the layers build on each other in a circle: " + " -> ".join(circle))
        if folder not in done:
            reach: set[str] = set()
            for lower in direct[folder]:
                reach.add(lower)
                reach |= visit(lower, path + [folder])
            done[folder] = reach
        return done[folder]

    for folder in table:
        visit(folder, [])
    return done


def owner(relative: str, table: dict[str, list[str]]) -> str | None:
    """The most specific folder of the table holding the path."""
    matches = [folder for folder in table if relative == folder or relative.startswith(folder + "/")]
    return max(matches, key=len) if matches else None


def resolve(root: Path, source: Path, included: str) -> str | None:
    """The included file as a path from the root: next to the source first, then from the root."""
    for candidate in (source.parent / included, root / included):
        if candidate.is_file():
            return candidate.resolve().relative_to(root.resolve()).as_posix()
    return None


def check(root: Path) -> list[str]:
    doc = root / "docs" / "architecture.md"
    table = read_table(doc)
    reach = below(table)
    tops = sorted({folder.split("/")[0] for folder in table})
    problems: list[str] = []
    for top in tops:
        for source in sorted((root / top).rglob("*")):
            if source.suffix not in SOURCE_SUFFIXES or not source.is_file():
                continue
            relative = source.relative_to(root).as_posix()
            layer = owner(relative, table)
            if layer is None:
                problems.append(f"{relative}: its folder has no row in the layer table of {doc.relative_to(root)}")
                continue
            lines = source.read_text(encoding="utf-8", errors="replace").splitlines()
            for number, line in enumerate(lines, start=1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = resolve(root, source, match.group(1))
                if target is None:
                    continue  # not a file of ours
                target_layer = owner(target, table)
                if target_layer == layer or target_layer in reach[layer]:
                    continue
                if target_layer is None:
                    why = "which is outside every layer"
                else:
                    why = f"but {layer} does not build on {target_layer}"
                problems.append(f"{relative}:{number}: includes {target}, {why}")
    return problems


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", type=Path, default=Path(__file__).resolve().parent.parent)
    root = parser.parse_args().root
    try:
        problems = check(root)
    except TableError as error:
        print(f"check-layers: {error}", file=sys.stderr)
        return 2
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"check-layers: {len(problems)} include(s) against the layer order of docs/architecture.md",
              file=sys.stderr)
        return 1
    print("check-layers: every include follows the layer order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
