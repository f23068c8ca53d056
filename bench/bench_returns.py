"""Median time of the roof-return plan of a 40-truss building (span 288,
6/12, 12 in overhangs, building 984, spacing 24, gable ends at both ends)
with every layer on (sheathing, cladding with extension, battens and counter
battens, finish fascia, gable overhangs shorter than the return extension so
the main layers are shaped), for a hip return with equal pitches, a hip
return with a steeper return pitch and a full return, through the Python
module.

Run with the package importable (installed, or PYTHONPATH=<build>/stage);
the native bench_returns program prints the core-only figures to compare.
"""
from bench_timing import median_us

from tarvok_truss_core import fink_truss_solver, roof_return_planner

PARAMETERS = {
    "span": 288.0, "pitch_x_12": 6.0, "overhang_left": 12.0, "overhang_right": 12.0, "top_chord_depth": 3.5,
    "bottom_chord_depth": 3.5, "web_depth": 3.5, "ply_thickness": 1.5, "gable_stud_spacing": 16.0,
    "building_length": 984.0, "truss_spacing": 24.0, "gable_end_trusses": "YES",
    "advanced_options": "YES", "roof_return_option": "YES", "roof_return_type": "HIP", "roof_return_pitch": 6.0,
    "roof_return_extension": 24.0, "roof_return_length": 96.0,
    "sub_fascia_option": "YES", "sub_fascia_type": "DROP", "sub_fascia_width": 1.5, "sub_fascia_depth": 5.5,
    "rake_board_option": "YES", "rake_board_width": 1.5,
    "finish_fascia_option": "YES", "finish_fascia_thickness": 0.75,
    "roof_sheathing_option": "YES", "roof_sheathing_thickness": 0.5,
    "roof_cladding_option": "YES", "roof_cladding_thickness": 0.25, "roof_cladding_extension": 1.5,
    "roof_batten_option": "YES", "roof_batten_height": 0.75, "counter_batten_option": "YES",
    "counter_batten_height": 0.75,
    "gable_overhang_front": 12.0, "gable_overhang_back": 12.0,
}

CASES = (
    ("hip return, equal pitches", {}),
    ("hip return, steeper return", {"roof_return_pitch": 8.0}),
    ("full return", {"roof_return_type": "FULL"}),
)




def main():
    geometry = fink_truss_solver.calculate_fink(PARAMETERS, "IMPERIAL")
    array = fink_truss_solver.calculate_truss_array_plan(PARAMETERS)
    print(f"building: {array.truss_count} trusses")
    for name, changes in CASES:
        p = dict(PARAMETERS, **changes)
        plan = roof_return_planner.calculate_fink_roof_return_plan(geometry, array, p, "IMPERIAL")
        count = sum(len(getattr(plan, f)) for f in ("framing_solids", "return_sheathing_solids",
                                                    "main_sheathing_solids", "return_cladding_solids",
                                                    "main_cladding_solids"))
        us = median_us(lambda: roof_return_planner.calculate_fink_roof_return_plan(geometry, array, p, "IMPERIAL"))
        print(f"python {name:<28} {count:3d} solids  median {us:8.2f} us")


if __name__ == "__main__":
    main()
