#!/usr/bin/env python3
"""The include graph between the folders of game/, checked against the game's layer order.

Every `#include "game/<folder>/..."` line under game/ is an arrow from the including file's folder
to the included one (game/mission/drones counts as part of mission; files directly in game/ are the
module that assembles everything and sit above every folder). A layer may include only what lies
below it, so an arrow that runs upwards, or a cycle, means that a lower layer reaches into a higher
one: it should announce what changed through the engine's event channel instead, or the helper it
needs belongs a layer down.

The order, bottom to top (a folder may include every folder left of it, and none right of it):

  base    text < feedback < save
          The text shaper, sounds and haptics, and the save file: the services everything uses.
  play    effects < world < mission
          Visual effects; the level world (targets, defences, missiles, spawners, replay); the
          mission on top of its world (the drone and the mission's flow, which read the world's
          targets and defences). The world never includes the mission: what it needs from the
          drone reaches it through its own interfaces and the events it listens to.
  game    menus < progression < shop < garage < tutorial
          The menus are the screens' navigation that the game around the missions uses (open a
          panel, which panel is open); energy, ranks, challenges and the profile sit on them; the
          shop sells what progression counts; the garage spends both; the tutorial leads the
          player through all of them and sits on top.

Usage:
  folder_graph.py [--root REPO] [--allowed FILE]

Prints the arrows (with how many include lines each carries), the arrows that run upwards with the
include lines behind them, and any cycle. Exits 1 when an arrow runs upwards or a cycle remains,
2 when a folder is not in the order above (place it first). With --allowed, the upward include lines
listed in FILE (one "path -> folder" a line, '#' comments) are reported but tolerated, as work known
to be under way; a listed line that no longer exists fails, so the list only ever shrinks.
"""

import argparse
import os
import re
import sys

LAYERS = [
    ("base", ["text", "feedback", "save"]),
    ("play", ["effects", "world", "mission"]),
    ("game", ["menus", "progression", "shop", "garage", "tutorial"]),
]
# The sources directly in game/: the module that registers every component, above every folder.
MODULE = "(module)"

INCLUDE = re.compile(r'^\s*#\s*include\s*"game/([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")


def rank_of_folders():
    ranks = {}
    for _, folders in LAYERS:
        for folder in folders:
            ranks[folder] = len(ranks)
    ranks[MODULE] = len(ranks)
    return ranks


def folder_of(relative_to_game):
    """The layer folder of a path under game/ ("mission/drones/DroneBody.h" -> "mission")."""
    parts = relative_to_game.split("/")
    return parts[0] if len(parts) > 1 else MODULE


def read_includes(game_dir):
    """Yields (source path from the repository root, line number, including folder, included folder)."""
    repo = os.path.dirname(game_dir)
    for directory, subdirs, files in os.walk(game_dir):
        subdirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(directory, name)
            source = os.path.relpath(path, game_dir).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if m:
                        yield (os.path.relpath(path, repo).replace(os.sep, "/"), number,
                               folder_of(source), folder_of(m.group(1)))


def cycles_of(nodes, edges):
    """The strongly connected components of more than one folder (Tarjan), each as a sorted list."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return found


def read_allowed(path):
    allowed = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            source, _, target = line.partition("->")
            allowed.add((source.strip(), target.strip()))
    return allowed


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(here)),
                        help="the repository (holding game/)")
    parser.add_argument("--allowed", help="upward include lines tolerated while they are being inverted")
    args = parser.parse_args()

    game_dir = os.path.join(os.path.abspath(args.root), "game")
    if not os.path.isdir(game_dir):
        print(f"folder_graph: no game/ folder under {args.root}", file=sys.stderr)
        return 2
    ranks = rank_of_folders()
    includes = list(read_includes(game_dir))

    unknown = sorted({f for _, _, a, b in includes for f in (a, b) if f not in ranks})
    if unknown:
        print("folder_graph: folders missing from the layer order: " + ", ".join(unknown), file=sys.stderr)
        return 2

    counts = {}
    lines = {}
    for source, number, a, b in includes:
        if a == b:
            continue
        counts[(a, b)] = counts.get((a, b), 0) + 1
        lines.setdefault((a, b), []).append(f"{source}:{number}")

    print("layers, bottom to top: " + " | ".join(" < ".join(folders) for _, folders in LAYERS))
    print()
    print("arrows (include lines):")
    for a in sorted(ranks, key=ranks.get):
        targets = sorted((b for (x, b) in counts if x == a), key=ranks.get)
        if targets:
            print(f"  {a:12} -> " + ", ".join(f"{b} ({counts[(a, b)]})" for b in targets))

    allowed = read_allowed(args.allowed) if args.allowed else set()
    upward = sorted(((a, b) for (a, b) in counts if ranks[b] > ranks[a]), key=lambda e: (ranks[e[0]], ranks[e[1]]))
    seen_allowed = set()
    failing_upward = 0
    print()
    print(f"upward arrows: {len(upward)}")
    for a, b in upward:
        print(f"  {a} -> {b}")
        for where in lines[(a, b)]:
            key = (where.rsplit(":", 1)[0], b)
            tolerated = key in allowed
            if tolerated:
                seen_allowed.add(key)
            else:
                failing_upward += 1
            print(f"      {where}" + ("   (listed as under way)" if tolerated else ""))

    edges = {}
    for a, b in counts:
        edges.setdefault(a, set()).add(b)
    cycles = cycles_of(ranks.keys(), edges)
    print()
    print(f"cycles: {len(cycles)}")
    for component in cycles:
        print("  " + " <-> ".join(sorted(component, key=ranks.get)))

    stale = sorted(allowed - seen_allowed)
    if stale:
        print()
        print("listed as under way but no longer included (remove them from the list):")
        for source, target in stale:
            print(f"  {source} -> {target}")

    # Every cycle runs upwards somewhere in a total order, so with the upward lines tolerated the
    # cycles they make are the same known work; without a list any cycle fails on its own.
    failing_cycles = len(cycles) if not args.allowed else 0
    if failing_upward or failing_cycles or stale:
        print()
        print(f"folder_graph: {failing_upward} upward include line(s), {len(cycles)} cycle(s)"
              + (f", {len(stale)} stale listing(s)" if stale else ""), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
