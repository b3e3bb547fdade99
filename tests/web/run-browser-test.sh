#!/usr/bin/env bash
# The web build in a real browser (tests/web/browser_test.mjs). Skipped, with the reason, where the
# web build or a browser is not there: scripts/web --build-only makes the one, scripts/web-deps
# installs the other.
set -u
build=${1:?the web build folder}
here=$(dirname "$0")
skip() { echo "browser test skipped: $*"; exit 77; }
[ -f "$build/pahpad.html" ] || skip "no web build in $build (scripts/web --build-only makes it)"
command -v node >/dev/null || skip "no node"
browser=${PAHPAD_CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
[ -n "$browser" ] || skip "no Chromium on PATH (scripts/web-deps installs it)"
# The page's files must be newer than the sources they were built from, or the test plays old code.
stale=$(find "$here/../../engine" "$here/../../game" "$here/../../app" "$here/../../assets" "$here/../../web" \
  -newer "$build/pahpad.wasm" -type f -print -quit)
[ -z "$stale" ] || { echo "browser test: the web build is older than $stale: run scripts/web --build-only"; exit 1; }
PAHPAD_CHROMIUM=$browser exec node --experimental-websocket --no-warnings "$here/browser_test.mjs" "$build"
