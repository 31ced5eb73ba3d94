#!/usr/bin/env bash
# Builds everything and runs all tests (unit, gpu, window, audio). Starts Xvfb for the window tests
# when there is no display.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"

xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
. tools/xvfb.sh 90

ctest --test-dir build --output-on-failure -j"$(nproc)"
