"""Median time of calculate_fink_plate_plan through the Python module: a metal
plan of the standard-heel truss and a wood plan of a 24 in vertical heel.

Run with the package importable (installed, or PYTHONPATH=<build>/stage);
the native bench_plates program prints the core-only figures to compare.
"""
from bench_timing import median_us

from tarvok_truss_core import fink_connector_layout, fink_truss_solver

BASE = {
    "span": 240.0, "pitch_x_12": 6.0, "overhang_left": 12.0, "overhang_right": 12.0, "top_chord_depth": 3.5,
    "bottom_chord_depth": 3.5, "web_depth": 3.5, "ply_thickness": 1.5, "gable_stud_spacing": 16.0,
}
CASES = [
    ("metal STANDARD", {}, {"plates_option": "ON"}),
    ("wood VERTICAL 24in", {"raised_heel": "YES", "heel_height": 24.0}, {"plates_option": "ON", "plate_type": "WOOD"}),
]


def main():
    for name, heel, plates in CASES:
        geometry = fink_truss_solver.calculate_fink(dict(BASE, **heel), "IMPERIAL")
        us = median_us(lambda: fink_connector_layout.calculate_fink_plate_plan(geometry, plates, "IMPERIAL"))
        print(f"python calculate_fink_plate_plan {name:<20} median {us:8.2f} us")


if __name__ == "__main__":
    main()
