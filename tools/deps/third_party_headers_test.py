#!/usr/bin/env python3
"""Checks of third_party_headers.py on small trees made for each case."""

import os
import unittest

from script_on_tree import run_on_tree

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "third_party_headers.py")


class ThirdPartyHeadersTest(unittest.TestCase):
    def run_on(self, files, forbid=("yaml-cpp/",)):
        return run_on_tree(SCRIPT, files, lambda root: [arg for prefix in forbid for arg in ("--forbid", prefix)])

    # The engine's own readers may use the library: only what the game's files reach counts.
    ENGINE = {
        "engine/assets/DataNode.h": "#pragma once\n#include <string>\n",
        "engine/assets/Reflection.h": '#pragma once\n#include "engine/assets/DataNode.h"\n',
        "engine/assets/YamlData.h": '#pragma once\n#include <yaml-cpp/yaml.h>\n#include "DataNode.h"\n',
        "engine/assets/SceneLoader.cpp": '#include "engine/assets/YamlData.h"\n',
    }

    def test_a_game_that_reaches_no_library_header_passes(self):
        code, out = self.run_on({**self.ENGINE,
                                 "game/world/Target.h": '#include "engine/assets/Reflection.h"\n',
                                 "game/world/Target.cpp": '#include "game/world/Target.h"\n'})
        self.assertEqual(code, 0, out)
        self.assertIn("yaml-cpp/: 0 of 1 game .cpp files and 0 of 1 game headers reach it", out)

    def test_a_chain_through_engine_headers_fails_and_is_named(self):
        engine = dict(self.ENGINE)
        engine["engine/assets/Reflection.h"] = '#pragma once\n#include "engine/assets/DataNode.h"\n#include "YamlData.h"\n'
        code, out = self.run_on({**engine,
                                 "game/world/Target.h": '#include "engine/assets/Reflection.h"\n',
                                 "game/world/Target.cpp": '#include "game/world/Target.h"\n',
                                 "game/text/Utf8.cpp": "#include <string>\n"})
        self.assertEqual(code, 1, out)
        self.assertIn("yaml-cpp/: 1 of 2 game .cpp files and 1 of 1 game headers reach it", out)
        self.assertIn("game/world/Target.cpp:1 -> game/world/Target.h:1 -> engine/assets/Reflection.h:3 -> "
                      "engine/assets/YamlData.h:2 -> <yaml-cpp/yaml.h>", out)
        self.assertNotIn("Utf8", out)

    def test_an_include_under_any_condition_counts(self):
        code, out = self.run_on({"engine/render/Window.h": "#pragma once\n#ifdef __EMSCRIPTEN__\n  #  include <SDL2/SDL.h>\n#endif\n",
                                 "game/GameModule.cpp": '#include "engine/render/Window.h"\n'},
                                forbid=("yaml-cpp/", "SDL"))
        self.assertEqual(code, 1, out)
        self.assertIn("yaml-cpp/: 0 of 1", out)
        self.assertIn("game/GameModule.cpp:1 -> engine/render/Window.h:3 -> <SDL2/SDL.h>", out)

    def test_a_commented_include_and_an_include_cycle_are_harmless(self):
        code, out = self.run_on({"engine/core/A.h": '#pragma once\n#include "engine/core/B.h"\n// #include <yaml-cpp/yaml.h>\n',
                                 "engine/core/B.h": '#pragma once\n#include "engine/core/A.h"\n',
                                 "game/Main.cpp": '#include "engine/core/A.h"\n'})
        self.assertEqual(code, 0, out)


if __name__ == "__main__":
    unittest.main()
