"""Routing overhead of the truss type routers through Python: the median time
of calculate_common_truss and calculate_common_plate_plan against the direct
call of the type's own solver and plate plan, for "FINK" (first in the
routers' table) and "PENTA_HOWE" (last), on the 240 in truss.

The difference of two medians of real work is noisy, so the overhead is also
measured on its own: the router's target replaced by a built-in that does next
to nothing (`slice`, which only keeps its two or three arguments, a C call as
the real targets are), against a direct call of that built-in.

Run with the package importable (installed, or PYTHONPATH=<build>/stage).
"""
import importlib
import statistics
import time

from bench_timing import median_us

from tarvok_truss_core import connector_type_router, truss_type_router

BASE = {
    "span": 240.0, "pitch_x_12": 6.0, "overhang_left": 12.0, "overhang_right": 12.0, "top_chord_depth": 3.5,
    "bottom_chord_depth": 3.5, "web_depth": 3.5, "ply_thickness": 1.5, "gable_stud_spacing": 16.0,
    "plates_option": "ON",
}
CASES = [("FINK", "fink"), ("PENTA_HOWE", "penta_howe")]


def paired_us(first, second, rounds=101, calls=200):
    """Medians of two calls timed in alternating rounds, so drift hits both."""
    samples = ([], [])
    for _ in range(rounds):
        for call, out in zip((first, second), samples):
            start = time.perf_counter()
            for _ in range(calls):
                call()
            out.append((time.perf_counter() - start) / calls * 1e6)
    return statistics.median(samples[0]), statistics.median(samples[1])


def overhead(router, name, args):
    """Median us of the router over a direct call, its target doing next to nothing."""
    own = getattr(router, name)
    setattr(router, name, slice)
    try:
        entry = router.calculate_common_truss if router is truss_type_router else router.calculate_common_plate_plan
        return median_us(lambda: entry(*args), calls=2000) - median_us(lambda: slice(*args), calls=2000)
    finally:
        setattr(router, name, own)


def main():
    for token, stem in CASES:
        parameters = dict(BASE, truss_type=token)
        calculate = getattr(importlib.import_module(f"tarvok_truss_core.{stem}_truss_solver"), f"calculate_{stem}")
        plan_name = f"calculate_{stem}_plate_plan"
        plan = getattr(importlib.import_module(f"tarvok_truss_core.{stem}_connector_layout"), plan_name)
        geometry = calculate(parameters, "IMPERIAL")
        rows = [
            ("calculate_common_truss", truss_type_router, f"calculate_{stem}",
             (parameters, "IMPERIAL"), lambda: calculate(parameters, "IMPERIAL"),
             lambda: truss_type_router.calculate_common_truss(parameters, "IMPERIAL")),
            ("calculate_common_plate_plan", connector_type_router, plan_name,
             (geometry, parameters, "IMPERIAL"), lambda: plan(geometry, parameters, "IMPERIAL"),
             lambda: connector_type_router.calculate_common_plate_plan(geometry, parameters, "IMPERIAL")),
        ]
        for entry, router, target, args, direct, routed in rows:
            d, r = paired_us(direct, routed)
            pure = overhead(router, target, args)
            print(f"python {entry:<28} {token:<10} direct {d:8.2f} us  routed {r:8.2f} us  "
                  f"difference {r - d:6.2f} us  routing alone {pure:5.3f} us")


if __name__ == "__main__":
    main()
