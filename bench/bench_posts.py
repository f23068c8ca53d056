"""Median time of calculate_king, calculate_queen, calculate_fan,
calculate_modqueen and calculate_modfan per heel type, through the Python
modules.

Run with the package importable (installed, or PYTHONPATH=<build>/stage);
the native bench_posts program prints the core-only figures to compare.
"""
from web_bench import time_web_types

if __name__ == "__main__":
    time_web_types(["king", "queen", "fan", "modqueen", "modfan"])
