#!/usr/bin/env bash
# One command on a fresh Debian machine: installs what is missing (Debian
# libraries Blender needs headless, a virtual environment, the Python
# packages), builds and installs the package, then runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
venv="$root/.venv"
python="${PYTHON:-python3.11}"
command -v "$python" >/dev/null || python=python3

export PIP_DISABLE_PIP_VERSION_CHECK=1

if [ ! -x "$venv/bin/python" ]; then
  "$python" -m venv "$venv"
fi
"$venv/bin/pip" install -q -r "$root/tools/requirements-dev.txt"

# Blender as a module links against a few X11/GL client libraries; install
# them only when the loader cannot find one.
bpy_so="$("$venv/bin/python" - <<'PY'
import importlib.util, pathlib
spec = importlib.util.find_spec("bpy")
root = pathlib.Path(spec.origin).parent
print(next(iter(sorted(root.glob("*.so"))), ""))
PY
)"
if [ -n "$bpy_so" ] && ldd "$bpy_so" | grep -q "not found"; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q libx11-6 libxi6 libxxf86vm1 libxfixes3 libxrender1 libxkbcommon0 libsm6 libgl1 libegl1 \
    libglu1-mesa libxext6 libwayland-client0 libdbus-1-3 >/dev/null
fi

# Build and install the package (modules compiled by CMake through scikit-build-core).
"$venv/bin/pip" install -q --no-build-isolation "$root"

# Native tests of the core (no Python involved).
"$venv/bin/cmake" -S "$root" -B "$root/build/native" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTARVOK_BUILD_PYTHON=OFF -DTARVOK_BUILD_NATIVE_TESTS=ON >/dev/null
"$venv/bin/cmake" --build "$root/build/native" -j "$(nproc)" >/dev/null
"$venv/bin/ctest" --test-dir "$root/build/native" --output-on-failure

# Python tests against the installed package.
"$venv/bin/pytest" -q -p no:cacheprovider "$root/tests"
