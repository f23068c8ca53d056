"""Median time of one soffit plan of a 40-truss building (span 288, 6/12,
overhangs 12, building 936, spacing 24, gable ends at both ends) with finish
fascia and BOX soffits on: without a return, and around a HIP and a FULL
return (6/12, extension 12, length 40), through the Python modules.

Run with the package importable (installed, or PYTHONPATH=<build>/stage);
the native bench_soffit program prints the core-only figures to compare.
"""
from bench_timing import median_us
from tarvok_truss_core import fink_truss_solver, roof_return_planner, soffit_planner

PARAMETERS = {
    "span": 288.0, "pitch_x_12": 6.0, "overhang_left": 12.0, "overhang_right": 12.0, "top_chord_depth": 3.5,
    "bottom_chord_depth": 3.5, "web_depth": 3.5, "ply_thickness": 1.5, "gable_stud_spacing": 16.0,
    "building_length": 936.0, "truss_spacing": 24.0, "gable_end_trusses": "YES", "advanced_options": "YES",
    "sub_fascia_option": "YES", "sub_fascia_type": "DROP", "sub_fascia_width": 1.5, "sub_fascia_depth": 5.5,
    "rake_board_option": "YES", "rake_board_width": 1.5, "rake_board_depth": 5.5,
    "gable_overhang_front": 12.0, "gable_overhang_back": 12.0,
    "finish_fascia_option": "YES", "finish_fascia_thickness": 0.75, "finish_fascia_depth": 7.25,
    "soffit_option": "YES", "soffit_type": "BOX", "soffit_thickness": 0.5, "soffit_offset": 0.0,
    "soffit_extension": 0.0,
    "roof_return_pitch": 6.0, "roof_return_extension": 12.0, "roof_return_length": 40.0,
}


def main():
    geometry = fink_truss_solver.calculate_fink(PARAMETERS, "IMPERIAL")
    array = fink_truss_solver.calculate_truss_array_plan(PARAMETERS)
    print(f"building: {array.truss_count} trusses")
    for label, changes in (("no return", {"roof_return_option": "NO"}),
                           ("HIP return", {"roof_return_option": "YES", "roof_return_type": "HIP"}),
                           ("FULL return", {"roof_return_option": "YES", "roof_return_type": "FULL"})):
        p = dict(PARAMETERS, **changes)
        returns = roof_return_planner.calculate_fink_roof_return_plan(geometry, array, p, "IMPERIAL")

        def plan():
            return soffit_planner.calculate_fink_soffit_plan(geometry, array, p, "IMPERIAL", returns)

        print(f"python soffit plan, {label:<12} ({len(plan().solids):2} solids)  median {median_us(plan):8.2f} us")


if __name__ == "__main__":
    main()
