"""Median time of calculate_fink per heel type through the Python module.

Run with the package importable (installed, or PYTHONPATH=<build>/stage);
the native bench_fink program prints the core-only figures to compare.
"""
import statistics
import time

from tarvok_truss_core import fink_truss_solver

BASE = {
    "span": 240.0, "pitch_x_12": 6.0, "overhang_left": 12.0, "overhang_right": 12.0, "top_chord_depth": 3.5,
    "bottom_chord_depth": 3.5, "web_depth": 3.5, "ply_thickness": 1.5, "gable_stud_spacing": 16.0,
}
CASES = [("STANDARD", None), ("WEDGE", 6.0), ("SLIDER_2X4", 8.0), ("SLIDER_2X6", 10.0), ("VERTICAL", 12.0)]


def main():
    for name, height in CASES:
        parameters = dict(BASE)
        if height is not None:
            parameters.update(raised_heel="YES", heel_height=height)
        samples = []
        for _ in range(101):
            calls = 200
            start = time.perf_counter()
            for _ in range(calls):
                fink_truss_solver.calculate_fink(parameters, "IMPERIAL")
            samples.append((time.perf_counter() - start) / calls * 1e6)
        print(f"python calculate_fink {name:<10} median {statistics.median(samples):8.2f} us")


if __name__ == "__main__":
    main()
