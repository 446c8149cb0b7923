#!/usr/bin/env python3
"""Runs scripts/check-layers.py on small trees and on a copy of the real one with a planted include."""

import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest
from pathlib import Path

SOURCE_ROOT = Path(__file__).resolve().parents[2]
SCRIPT = SOURCE_ROOT / "scripts" / "check-layers.py"

# Three layers in a line, and a fourth beside the middle one.
TABLE = """\
# Architecture

## Layers

| Folder | Builds on |
|---|---|
| `lib/base` | |
| `lib/mid` | `lib/base` |
| `lib/side` | `lib/base` |
| `top` | `lib/mid` |

## Next section

| `lib/ignored` | `top` |
"""


def run(root: Path) -> subprocess.CompletedProcess:
    return subprocess.run([sys.executable, str(SCRIPT), "--root", str(root)], capture_output=True, text=True)


class FixtureTree:
    def __init__(self, table: str = TABLE):
        self.folder = tempfile.TemporaryDirectory()
        self.root = Path(self.folder.name)
        self.write("docs/architecture.md", table)
        self.write("lib/base/Base.h", "#pragma once\n")
        self.write("lib/mid/Mid.h", '#pragma once\n#include "lib/base/Base.h"\n')
        self.write("lib/side/Side.h", '#pragma once\n#include "lib/base/Base.h"\n')
        self.write("top/Top.cpp", '#include "lib/mid/Mid.h"\n#include "lib/base/Base.h"\n#include <vector>\n')

    def write(self, relative: str, text: str) -> None:
        path = self.root / relative
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.folder.cleanup()


class LayerCheckTest(unittest.TestCase):
    def test_includes_down_the_order_pass(self):
        with FixtureTree() as tree:
            # Same folder, a neighbouring file found next to the source, a header that is not ours.
            tree.write("lib/mid/Mid.cpp", '#include "Mid.h"\n#include "lib/mid/Mid.h"\n#include "SDL.h"\n')
            result = run(tree.root)
            self.assertEqual(result.returncode, 0, result.stderr)

    def test_includes_against_the_order_fail_at_their_line(self):
        cases = [
            ("upwards", "lib/base/Base.cpp", '#include "lib/mid/Mid.h"\n', "lib/base/Base.cpp:2:", "lib/mid"),
            ("to the top", "lib/mid/Mid.cpp", '# include "top/Top.cpp"\n', "lib/mid/Mid.cpp:2:", "top"),
            ("sideways", "lib/mid/Mid.cpp", '#include "lib/side/Side.h"\n', "lib/mid/Mid.cpp:2:", "lib/side"),
            ("outside every layer", "top/Top.h", '#include "tests/Helper.h"\n', "top/Top.h:2:", "outside"),
        ]
        for name, source, include, place, named in cases:
            with self.subTest(name), FixtureTree() as tree:
                tree.write("tests/Helper.h", "#pragma once\n")
                tree.write(source, "#pragma once\n" + include)
                result = run(tree.root)
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(place, result.stderr)
                self.assertIn(named, result.stderr)

    def test_a_source_in_a_folder_without_a_row_fails(self):
        with FixtureTree() as tree:
            tree.write("lib/new/New.cpp", '#include "lib/base/Base.h"\n')
            result = run(tree.root)
            self.assertEqual(result.returncode, 1)
            self.assertIn("lib/new/New.cpp: its folder has no row", result.stderr)

    def test_a_broken_table_is_refused(self):
        cases = [
            ("a circle", TABLE.replace("| `lib/base` | |", "| `lib/base` | `top` |"), "circle"),
            ("an unknown folder", TABLE.replace("| `lib/base` | |", "| `lib/base` | `lib/gone` |"), "lib/gone"),
            ("a folder twice", TABLE.replace("| `top` |", "| `lib/mid` |"), "two rows"),
            ("no section", TABLE.replace("## Layers", "## Folders"), "no '## Layers' section"),
        ]
        for name, table, message in cases:
            with self.subTest(name), FixtureTree(table) as tree:
                result = run(tree.root)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertIn(message, result.stderr)

    def test_a_planted_upward_include_in_a_copy_of_the_tree_fails(self):
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            shutil.copytree(SOURCE_ROOT / "docs", root / "docs")
            for top in ("engine", "game", "app", "tools"):
                shutil.copytree(SOURCE_ROOT / top, root / top)
            self.assertEqual(run(root).returncode, 0, "the copied tree must pass before the plant")

            engine = root / "engine" / "core" / "Engine.cpp"
            lines = engine.read_text().splitlines()
            lines.insert(1, '#include "game/frame/EventManager.h"')
            engine.write_text("\n".join(lines) + "\n")
            result = run(root)
            self.assertEqual(result.returncode, 1)
            self.assertIn("engine/core/Engine.cpp:2: includes game/frame/EventManager.h", result.stderr)


if __name__ == "__main__":
    unittest.main()
