"""Median time of the per-type plate plans through their Python modules, on the
real truss of each type's web solver (the 240 in truss).

Run with the package importable (installed, or PYTHONPATH=<build>/stage);
the native bench_plate_plans program prints the core-only figures to compare.
"""
import importlib

from bench_timing import median_us

BASE = {
    "span": 240.0, "pitch_x_12": 6.0, "overhang_left": 12.0, "overhang_right": 12.0, "top_chord_depth": 3.5,
    "bottom_chord_depth": 3.5, "web_depth": 3.5, "ply_thickness": 1.5, "gable_stud_spacing": 16.0,
}
HEELS = {"STANDARD": {}, "SLIDER_2X4": {"raised_heel": "YES", "heel_height": 8.0},
         "VERTICAL": {"raised_heel": "YES", "heel_height": 12.0}}
CASES = [("penta_howe", "STANDARD"), ("penta_howe", "SLIDER_2X4"), ("modfan", "STANDARD"), ("modfan", "VERTICAL"),
         ("quad_fink", "STANDARD"), ("quad_fink", "VERTICAL")]


def main():
    for suffix, heel in CASES:
        solver = importlib.import_module(f"tarvok_truss_core.{suffix}_truss_solver")
        plans = importlib.import_module(f"tarvok_truss_core.{suffix}_connector_layout")
        geometry = getattr(solver, f"calculate_{suffix}")(dict(BASE, **HEELS[heel]), "IMPERIAL")
        entry = getattr(plans, f"calculate_{suffix}_plate_plan")
        us = median_us(lambda: entry(geometry, {"plates_option": "ON"}, "IMPERIAL"))
        print(f"python {entry.__name__:<34} {heel:<10} median {us:8.2f} us")


if __name__ == "__main__":
    main()
