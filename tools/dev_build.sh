#!/usr/bin/env bash
# Development build: configure (once) and build every module into
# <build-dir>/stage, a staged copy of the package.
#   tools/dev_build.sh [build-dir]      then: PYTHONPATH=<build-dir>/stage pytest tests
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/dev}"
python="${PYTHON:-$root/.venv/bin/python}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPython_EXECUTABLE="$python" >/dev/null
fi
cmake --build "$build" -j "${JOBS:-4}"
