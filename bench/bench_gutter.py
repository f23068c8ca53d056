"""Median time of a gutter plan through the Python modules for a 40-truss
building (936 long at 24 on centre, gable ends on; span 288, 6/12, overhangs
12; K5 gutters and rectangular downspouts), straight without returns and
wrapped ("FULL") round a hip return, and of one gutter cross-section per
style.

Run with the package importable (installed, or PYTHONPATH=<build>/stage);
the native bench_gutter program prints the core-only figures to compare (the
difference is mostly the records built here).
"""
from bench_timing import median_us
from tarvok_truss_core import (fink_truss_solver, gutter_planner, gutter_section_solver, roof_envelope_planner,
                               roof_return_planner)

PARAMETERS = {
    "span": 288.0, "pitch_x_12": 6.0, "overhang_left": 12.0, "overhang_right": 12.0, "top_chord_depth": 3.5,
    "bottom_chord_depth": 3.5, "web_depth": 3.5, "ply_thickness": 1.5, "gable_stud_spacing": 16.0,
    "building_length": 936.0, "truss_spacing": 24.0, "gable_end_trusses": "YES", "advanced_options": "YES",
    "sub_fascia_option": "YES", "sub_fascia_type": "DROP", "sub_fascia_width": 1.5, "sub_fascia_depth": 5.5,
    "rake_board_option": "YES", "gable_overhang_front": 12.0, "gable_overhang_back": 12.0, "rake_board_width": 1.5,
    "finish_fascia_option": "YES", "finish_fascia_thickness": 0.75,
    "gutter_option": "YES", "gutter_type": "K5", "gutter_material": "#F0F0F0", "gutter_extension": 1.0,
    "gutter_vertical_offset": 0.5, "gutter_k5_a": 6.0, "gutter_k5_b": 5.0, "gutter_k5_c": 5.0, "gutter_k5_d": 1.0,
    "gutter_k5_e": 1.0, "gutter_k5_r": 1.0,
    "downspout_option": "YES", "downspout_type": "RECTANGLE", "downspout_length": 96.0, "downspout_diameter": 3.0,
    "downspout_depth": 2.0, "downspout_width": 3.0,
}
WRAPPED = dict(PARAMETERS, roof_return_option="YES", roof_return_type="HIP", roof_return_pitch=6.0,
               roof_return_extension=12.0, roof_return_length=40.0, gutter_wrap_roof_returns="FULL")
SECTIONS = [
    ("K5", dict(a=6.0, b=5.0, c=5.0, d=1.0, e=1.0, r=1.0)),
    ("U6", dict(a=1.0, b=0.5, r=3.0)),
    ("D5", dict(a=1.0, b=4.0, c=5.0, d=1.0, r=1.0)),
    ("E7", dict(a=1.0, b=5.0, c=6.0, d=1.0, e=1.0)),
]


def main():
    geometry = fink_truss_solver.calculate_fink(PARAMETERS, "IMPERIAL")
    array = fink_truss_solver.calculate_truss_array_plan(PARAMETERS)
    plan = gutter_planner.calculate_fink_gutter_plan
    envelope = roof_envelope_planner.calculate_fink_roof_envelope(geometry, PARAMETERS)
    straight = median_us(lambda: plan(geometry, array, envelope, PARAMETERS, "IMPERIAL"))
    print(f"python gutter plan, straight ({len(array.stations)} trusses)      median {straight:8.2f} us")

    returns = roof_return_planner.calculate_fink_roof_return_plan(geometry, array, WRAPPED, "IMPERIAL")
    wrapped_envelope = roof_envelope_planner.calculate_fink_roof_envelope(geometry, WRAPPED, returns)
    wrapped = median_us(lambda: plan(geometry, array, wrapped_envelope, WRAPPED, "IMPERIAL", returns))
    print(f"python gutter plan, wrapped round a hip return  median {wrapped:8.2f} us")

    for style, values in SECTIONS:
        us = median_us(lambda: gutter_section_solver.solve_gutter_profile(style, values), calls=500)
        print(f"python solve_gutter_profile {style}                 median {us:8.2f} us")


if __name__ == "__main__":
    main()
