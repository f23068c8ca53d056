"""Median time of calculate_fink per heel type through the Python module.

Run with the package importable (installed, or PYTHONPATH=<build>/stage);
the native bench_fink program prints the core-only figures to compare.
"""
from bench_timing import median_us
from tarvok_truss_core import fink_truss_solver
from web_bench import BASE, CASES


def main():
    for name, height in CASES:
        parameters = dict(BASE)
        if height is not None:
            parameters.update(raised_heel="YES", heel_height=height)
        us = median_us(lambda: fink_truss_solver.calculate_fink(parameters, "IMPERIAL"))
        print(f"python calculate_fink {name:<10} median {us:8.2f} us")


if __name__ == "__main__":
    main()
