#!/usr/bin/env python3
"""Writes the installable app's files beside the linked page: the manifest (copied from web/) and
the service worker (web/sw.js with this build's id and the list of the page's files filled in).
The build id is a digest of the files the worker keeps, so a build whose files differ in any byte
has a cache of its own.

usage: make_offline.py WEB_SOURCE_DIR BUILD_DIR
"""
import hashlib
import json
import os
import shutil
import sys

PAGE = ["pahpad.html", "pahpad.js", "pahpad.wasm", "pahpad.data", "manifest.webmanifest",
        "icon-192.png", "icon-512.png", "films.json"]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, build = sys.argv[1:]
    shutil.copyfile(os.path.join(source, "manifest.webmanifest"), os.path.join(build, "manifest.webmanifest"))
    with open(os.path.join(build, "films.json"), encoding="utf-8") as f:
        films = [film["url"] for film in json.load(f).values()]
    files = PAGE + sorted(films)
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0")
        with open(os.path.join(build, name), "rb") as f:
            digest.update(hashlib.sha256(f.read()).digest())
    build_id = digest.hexdigest()[:16]
    with open(os.path.join(source, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("'pahpad-' + BUILD_ID", json.dumps("pahpad-" + build_id), 1)
    worker = worker.replace("= PAGE_FILES;", "= " + json.dumps(files) + ";", 1)
    tmp = os.path.join(build, "sw.js.part")
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(worker)
    os.replace(tmp, os.path.join(build, "sw.js"))
    print(f"service worker: build {build_id}, {len(files)} files")


if __name__ == "__main__":
    main()
