"""Runs one of this folder's checking scripts on a small tree of files made for a test case."""

import os
import subprocess
import sys
import tempfile


def run_on_tree(script, files, extra_args=lambda root: []):
    """Writes files ({relative path: text}) into a fresh folder, runs script on it with --root and
    extra_args(root), and returns the exit status and everything it printed."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        args = [sys.executable, script, "--root", root, *extra_args(root)]
        done = subprocess.run(args, capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr
