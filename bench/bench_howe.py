"""Median time of calculate_<type> of the five Howe-family modules per heel
type, through the Python modules.

Run with the package importable (installed, or PYTHONPATH=<build>/stage);
the native bench_howe program prints the core-only figures to compare.
"""
from web_bench import time_web_types

if __name__ == "__main__":
    time_web_types(["howe", "double_howe", "triple_howe", "quad_howe", "penta_howe"])
