#!/usr/bin/env python3
"""Checks of folder_graph.py on small game/ trees made for each case."""

import os
import unittest

from script_on_tree import run_on_tree

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "folder_graph.py")


class FolderGraphTest(unittest.TestCase):
    def run_on(self, files, allowed=None):
        if allowed is None:
            return run_on_tree(SCRIPT, files)
        return run_on_tree(SCRIPT, {**files, "allowed.txt": allowed},
                           lambda root: ["--allowed", os.path.join(root, "allowed.txt")])

    def test_downward_includes_pass_and_are_counted(self):
        code, out = self.run_on({
            "game/save/SaveManager.cpp": '#include "game/text/Utf8.h"\n#include "game/feedback/AudioManager.h"\n',
            "game/mission/drones/DroneBody.cpp": '#include "game/world/FinalTarget.h"\n#include "game/save/SaveManager.h"\n',
            "game/tutorial/TutorialManager.cpp": '#include "game/menus/MenuManager.h"\n',
        })
        self.assertEqual(code, 0, out)
        self.assertIn("mission      -> save (1), world (1)", out)
        self.assertIn("upward arrows: 0", out)
        self.assertIn("cycles: 0", out)

    def test_an_upward_include_fails_with_its_line_and_the_cycle_it_makes(self):
        code, out = self.run_on({
            "game/save/SaveManager.cpp": '#include "game/text/Utf8.h"\n\n#include "game/progression/EnergyManager.h"\n',
            "game/progression/EnergyManager.cpp": '#include "game/save/SaveManager.h"\n',
        })
        self.assertEqual(code, 1, out)
        self.assertIn("save -> progression", out)
        self.assertIn("game/save/SaveManager.cpp:3", out)
        self.assertIn("save <-> progression", out)

    def test_drones_count_as_mission_and_world_may_not_include_it(self):
        code, out = self.run_on({"game/world/MissileBehavior.cpp": '#include "game/mission/drones/DronePart.h"\n'})
        self.assertEqual(code, 1, out)
        self.assertIn("world -> mission", out)

    def test_listed_lines_are_tolerated_and_a_stale_listing_fails(self):
        files = {"game/world/LevelSpawner.cpp": '#include "game/mission/DroneController.h"\n'}
        code, out = self.run_on(files, allowed="# under way\ngame/world/LevelSpawner.cpp -> mission\n")
        self.assertEqual(code, 0, out)
        self.assertIn("(listed as under way)", out)
        code, out = self.run_on(files, allowed="game/world/LevelSpawner.cpp -> mission\ngame/world/Gone.cpp -> mission\n")
        self.assertEqual(code, 1, out)
        self.assertIn("game/world/Gone.cpp -> mission", out)
        code, out = self.run_on(files, allowed="game/world/Other.cpp -> mission\n")
        self.assertEqual(code, 1, out)

    def test_a_folder_outside_the_order_is_refused(self):
        code, out = self.run_on({"game/network/Client.cpp": '#include "game/save/SaveManager.h"\n'})
        self.assertEqual(code, 2, out)
        self.assertIn("network", out)


if __name__ == "__main__":
    unittest.main()
