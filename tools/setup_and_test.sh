#!/usr/bin/env bash
# One command on a fresh Debian machine: installs what is missing (Debian
# libraries Blender needs headless, a virtual environment, the Python
# packages), builds and installs the package, then runs every test.
#
# Each step prints a line when it starts and its elapsed time when it ends;
# its whole output goes to build/logs/<step>.log, which a failure names.
# The package build compiles the core once: the native test programs are
# built in the package's own build folder and run there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
venv="$root/.venv"
python="${PYTHON:-python3.11}"
command -v "$python" >/dev/null || python=python3
logs="$root/build/logs"
mkdir -p "$logs"

export PIP_DISABLE_PIP_VERSION_CHECK=1

total_start=$SECONDS
step_no=0
steps=5

# run_step NAME SLUG COMMAND...: runs COMMAND with its output in build/logs/SLUG.log.
# Lines the step wants to show are printed by COMMAND through fd 3.
run_step() {
  local name="$1" slug="$2"; shift 2
  local log="$logs/$slug.log"
  local start=$SECONDS
  step_no=$((step_no + 1))
  echo "==> [$step_no/$steps] $name"
  if "$@" 3>&1 >"$log" 2>&1; then
    echo "    $name done in $((SECONDS - start)) s"
  else
    local rc=$?
    echo "    $name FAILED after $((SECONDS - start)) s (exit $rc)"
    echo "    full log: $log"
    echo "---- last lines of $log ----"
    tail -n 40 "$log"
    echo "setup_and_test: step '$name' failed; its full log is $log" >&2
    exit "$rc"
  fi
}

step_venv() {
  if [ ! -x "$venv/bin/python" ]; then
    "$python" -m venv "$venv"
  fi
  "$venv/bin/pip" install -r "$root/tools/requirements-dev.txt"
}

# Blender as a module links against a few X11/GL client libraries; install
# them only when the loader cannot find one.
step_debian() {
  local bpy_so
  bpy_so="$("$venv/bin/python" - <<'PY'
import importlib.util, pathlib
spec = importlib.util.find_spec("bpy")
root = pathlib.Path(spec.origin).parent
print(next(iter(sorted(root.glob("*.so"))), ""))
PY
)"
  if [ -n "$bpy_so" ] && ldd "$bpy_so" | grep -q "not found"; then
    echo "    installing the X11/GL client libraries Blender needs" >&3
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q libx11-6 libxi6 libxxf86vm1 libxfixes3 libxrender1 libxkbcommon0 libsm6 libgl1 libegl1 \
      libglu1-mesa libxext6 libwayland-client0 libdbus-1-3
  else
    echo "    nothing missing" >&3
  fi
}

# Build and install the package (modules compiled by CMake through
# scikit-build-core into build/<wheel tag>, kept between runs), with the
# native test programs switched on in the same build. The build tool's
# [n/N] progress lines and every compiler diagnostic are shown.
step_build() {
  "$venv/bin/pip" install -v --no-build-isolation \
    --config-settings=cmake.define.TARVOK_BUILD_NATIVE_TESTS=ON "$root" 2>&1 |
    tee /dev/stderr |
    sed -u 's/^  //' |
    grep --line-buffered -E '^\[[0-9]+/[0-9]+\] |warning:|error:|note:|In file included|In function|In member function|required from|FAILED|^ +[0-9]* \| |^ +\| ' >&3
  return "${PIPESTATUS[0]}"
}

native_build_dir() {
  "$venv/bin/python" - "$root" <<'PY'
import pathlib, sys
from packaging import tags
build = pathlib.Path(sys.argv[1]) / "build"
for tag in tags.sys_tags():
    folder = build / f"{tag.interpreter}-{tag.abi}-{tag.platform}"
    if (folder / "CTestTestfile.cmake").exists():
        print(folder)
        break
PY
}

# Native tests of the core (no Python involved), from the package's build.
step_native() {
  local dir
  dir="$(native_build_dir)"
  if [ -z "$dir" ]; then
    echo "no package build folder with native tests under $root/build" >&2
    return 1
  fi
  "$venv/bin/ctest" --test-dir "$dir" --output-on-failure -j "$(nproc)" | tee /dev/stderr |
    grep --line-buffered -E 'tests passed|tests failed|Failed|\*\*\*' >&3
  return "${PIPESTATUS[0]}"
}

# Python tests against the installed package, with pytest's own progress.
step_pytest() {
  "$venv/bin/pytest" -q -p no:cacheprovider "$root/tests" | tee /dev/stderr >&3
  return "${PIPESTATUS[0]}"
}

run_step "virtual environment and pinned packages" venv step_venv
run_step "Debian libraries check" debian step_debian
run_step "package build" build step_build
run_step "native tests" native-tests step_native
run_step "Python tests" python-tests step_pytest
echo "==> all steps passed in $((SECONDS - total_start)) s"
