"""The package as a new user meets it: the README's example from the
repository root, and first calls from several threads at once."""

import os
import pathlib
import re
import subprocess
import sys
import textwrap

import pytest

ROOT = pathlib.Path(__file__).resolve().parent.parent


def readme_commands():
    """The README's commands that run Python from the set-up environment."""
    text = (ROOT / "README.md").read_text()
    blocks = [textwrap.dedent(b) for b in re.findall(r"```sh\n(.*?)```", text, flags=re.S)]
    return [b for b in blocks if b.lstrip().startswith(".venv/bin/python")]


def test_readme_has_the_main_job_and_a_module_example():
    commands = readme_commands()
    assert any("examples/build_house.py" in c for c in commands)
    assert any("tarvok_truss_core" in c for c in commands)


@pytest.mark.parametrize("index", range(len(readme_commands())))
def test_readme_command_runs_from_the_repository_root(index):
    command = readme_commands()[index]
    if not (ROOT / ".venv" / "bin" / "python").exists():
        pytest.skip("no set-up environment at the repository root")
    outputs = [ROOT / "house_30x40.blend", ROOT / "house_30x40.png"]
    existing = {p for p in outputs if p.exists()}
    try:
        run = subprocess.run(["bash", "-c", command], cwd=ROOT, capture_output=True, text=True, timeout=600)
        assert run.returncode == 0, run.stderr[-3000:]
        assert run.stdout.strip()
        if "build_house.py" in command:
            assert all(p.exists() for p in outputs)
    finally:
        for p in outputs:
            if p not in existing and p.exists():
                p.unlink()


THREADED_FIRST_CALLS = r"""
import sys, threading
from tarvok_truss_core import double_fink_truss_solver as mod

params = dict(span=240, pitch_x_12=6, overhang_left=12, overhang_right=12, top_chord_depth=3.5,
              bottom_chord_depth=3.5, web_depth=3.5, ply_thickness=1.5, gable_stud_spacing=16,
              truss_type="DOUBLE_FINK")
barrier = threading.Barrier(8)
results = [None] * 8

def work(i):
    barrier.wait()
    g = mod.calculate_double_fink(params, "IMPERIAL")
    d = mod._double_fink_datums(g)
    results[i] = (g, tuple(d.items()))

threads = [threading.Thread(target=work, args=(i,)) for i in range(8)]
for t in threads:
    t.start()
for t in threads:
    t.join()
single = mod.calculate_double_fink(params, "IMPERIAL")
assert all(r is not None and r[0] == single for r in results), results
assert len({r[1] for r in results}) == 1
print("ok")
"""


def test_first_calls_from_several_threads_finish():
    env = dict(os.environ)
    run = subprocess.run([sys.executable, "-c", THREADED_FIRST_CALLS], capture_output=True, text=True,
                         timeout=120, env=env, cwd=ROOT)
    assert run.returncode == 0, run.stderr
    assert run.stdout.strip() == "ok"


MISSING_DEPENDENCY = r"""
import sys, types
sys.modules["tarvok_truss_core.fink_truss_solver"] = {stand_in}
try:
    from tarvok_truss_core import double_fink_truss_solver
except BaseException as e:
    print(type(e).__name__, "|", e, "|", e.__cause__)
"""


@pytest.mark.parametrize(
    "stand_in, expected",
    [
        ("types.ModuleType('tarvok_truss_core.fink_truss_solver')",
         "ImportError | cannot import name 'MemberProfile' from 'tarvok_truss_core.fink_truss_solver' "
         "(unknown location) | None"),
        ("None", "ModuleNotFoundError | import of tarvok_truss_core.fink_truss_solver halted; None in sys.modules | None"),
    ],
)
def test_a_missing_dependency_fails_the_import_as_python_would(stand_in, expected):
    run = subprocess.run([sys.executable, "-c", MISSING_DEPENDENCY.format(stand_in=stand_in)], capture_output=True,
                         text=True, timeout=120, cwd=ROOT)
    assert run.returncode == 0, run.stderr
    assert run.stdout.strip() == expected
