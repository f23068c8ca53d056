"""Median time of calculate_<type> of the five Howe-family modules per heel
type, through the Python modules.

Run with the package importable (installed, or PYTHONPATH=<build>/stage);
the native bench_howe program prints the core-only figures to compare.
"""
import importlib
import statistics
import time

BASE = {
    "span": 240.0, "pitch_x_12": 6.0, "overhang_left": 12.0, "overhang_right": 12.0, "top_chord_depth": 3.5,
    "bottom_chord_depth": 3.5, "web_depth": 3.5, "ply_thickness": 1.5, "gable_stud_spacing": 16.0,
}
CASES = [("STANDARD", None), ("WEDGE", 6.0), ("SLIDER_2X4", 8.0), ("SLIDER_2X6", 10.0), ("VERTICAL", 12.0)]
TYPES = ["howe", "double_howe", "triple_howe", "quad_howe", "penta_howe"]


def main():
    for suffix in TYPES:
        module = importlib.import_module(f"tarvok_truss_core.{suffix}_truss_solver")
        calculate = getattr(module, f"calculate_{suffix}")
        for name, height in CASES:
            parameters = dict(BASE)
            if height is not None:
                parameters.update(raised_heel="YES", heel_height=height)
            samples = []
            for _ in range(101):
                calls = 200
                start = time.perf_counter()
                for _ in range(calls):
                    calculate(parameters, "IMPERIAL")
                samples.append((time.perf_counter() - start) / calls * 1e6)
            print(f"python calculate_{suffix:<12} {name:<10} median {statistics.median(samples):8.2f} us")


if __name__ == "__main__":
    main()
