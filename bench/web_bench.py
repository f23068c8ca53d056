"""Median time of calculate_<type> per web type and heel type through the
Python modules (the bench_<family>.py programs name the types)."""
import importlib

from bench_timing import median_us

BASE = {
    "span": 240.0, "pitch_x_12": 6.0, "overhang_left": 12.0, "overhang_right": 12.0, "top_chord_depth": 3.5,
    "bottom_chord_depth": 3.5, "web_depth": 3.5, "ply_thickness": 1.5, "gable_stud_spacing": 16.0,
}
CASES = [("STANDARD", None), ("WEDGE", 6.0), ("SLIDER_2X4", 8.0), ("SLIDER_2X6", 10.0), ("VERTICAL", 12.0)]


def time_web_types(suffixes):
    for suffix in suffixes:
        module = importlib.import_module(f"tarvok_truss_core.{suffix}_truss_solver")
        calculate = getattr(module, f"calculate_{suffix}")
        for name, height in CASES:
            parameters = dict(BASE)
            if height is not None:
                parameters.update(raised_heel="YES", heel_height=height)
            us = median_us(lambda: calculate(parameters, "IMPERIAL"))
            print(f"python calculate_{suffix:<12} {name:<10} median {us:8.2f} us")
