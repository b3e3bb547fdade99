#!/usr/bin/env python3
"""Which third-party headers the sources under game/ compile against, through the engine's headers.

The game is written against the engine alone: the libraries behind the engine (the YAML parser, SDL,
GL, Bullet) stay inside the engine layer that uses them, so that the game's many files do not each
parse those libraries' headers and a change of library touches the engine only.

Walks the include closure of every source under game/: each `#include "..."` or `#include <...>` is
looked for next to the including file, then from the repository root; a header found there is
followed, any other is a library header. Every include line counts, whatever #if surrounds it (a
header is clean only when no configuration pulls a library in).

Usage:
  third_party_headers.py [--root REPO] --forbid PREFIX [--forbid PREFIX ...]

PREFIX is the start of a library header's include path ("yaml-cpp/", "SDL", "GL/"). Prints, per
prefix, how many game sources reach it and one include chain for each; exits 1 when any does.
"""

import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")


class IncludeGraph:
    def __init__(self, root):
        self.root = root
        self.includes = {}  # project file (from the root) -> [(line number, project file or None, spelled)]

    def resolve(self, including, spelled):
        for base in (os.path.dirname(including), ""):
            candidate = os.path.normpath(os.path.join(base, spelled))
            if not candidate.startswith("..") and os.path.isfile(os.path.join(self.root, candidate)):
                return candidate.replace(os.sep, "/")
        return None

    def of(self, path):
        if path not in self.includes:
            found = []
            with open(os.path.join(self.root, path), encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if m:
                        found.append((number, self.resolve(path, m.group(2)), m.group(2)))
            self.includes[path] = found
        return self.includes[path]

    def chain_to(self, source, prefix):
        """The shortest include chain from source to a library header starting with prefix, or None."""
        parent = {source: None}
        queue = [source]
        while queue:
            current = queue.pop(0)
            for number, project, spelled in self.of(current):
                if project is None:
                    if spelled.startswith(prefix):
                        chain = [f"<{spelled}>"]
                        at, line = current, number
                        while at is not None:
                            chain.append(f"{at}:{line}")
                            at, line = parent[at] if parent[at] else (None, None)
                        return list(reversed(chain))
                elif project not in parent:
                    parent[project] = (current, number)
                    queue.append(project)
        return None


def game_sources(root):
    game = os.path.join(root, "game")
    for directory, subdirs, files in os.walk(game):
        subdirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(directory, name), root).replace(os.sep, "/")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(here)),
                        help="the repository (holding game/ and engine/)")
    parser.add_argument("--forbid", action="append", required=True, help="start of a library header's path")
    args = parser.parse_args()

    root = os.path.abspath(args.root)
    if not os.path.isdir(os.path.join(root, "game")):
        print(f"third_party_headers: no game/ folder under {args.root}", file=sys.stderr)
        return 2
    graph = IncludeGraph(root)
    sources = list(game_sources(root))
    units = [s for s in sources if not s.endswith((".h", ".hpp", ".inl"))]
    failed = False
    for prefix in args.forbid:
        chains = {s: graph.chain_to(s, prefix) for s in sources}
        reached = [s for s in sources if chains[s]]
        reached_units = [s for s in units if chains[s]]
        print(f"{prefix}: {len(reached_units)} of {len(units)} game .cpp files and "
              f"{len(reached) - len(reached_units)} of {len(sources) - len(units)} game headers reach it")
        for s in reached:
            print("  " + " -> ".join(chains[s]))
        failed = failed or bool(reached)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
