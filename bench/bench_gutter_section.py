"""Median time of solve_gutter_profile per style through the Python module.

Run with the package importable (installed, or PYTHONPATH=<build>/stage);
the native bench_gutter_section program prints the core-only figures.
"""
import statistics
import time

from tarvok_truss_core import gutter_section_solver

CASES = [
    ("K5", dict(a=6.0, b=5.0, c=5.0, d=1.0, e=1.0, r=1.0)),
    ("U6", dict(a=1.0, b=0.5, r=3.0)),
    ("D5", dict(a=1.0, b=4.0, c=5.0, d=1.0, r=1.0)),
    ("E7", dict(a=1.0, b=5.0, c=6.0, d=1.0, e=1.0)),
]


def main():
    for style, values in CASES:
        samples = []
        for _ in range(101):
            calls = 500
            start = time.perf_counter()
            for _ in range(calls):
                gutter_section_solver.solve_gutter_profile(style, values)
            samples.append((time.perf_counter() - start) / calls * 1e6)
        print(f"python solve_gutter_profile {style} median {statistics.median(samples):8.2f} us")


if __name__ == "__main__":
    main()
