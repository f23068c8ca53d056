"""Median time of one eave and gable framing plan for a 40-truss building
(span 288, 6/12, building 984, spacing 24, gable ends at both ends) with every
component on: a DROP sub-fascia, rake boards, and structural outlookers at 16
with the peak outlooker, through the Python module.

Run with the package importable (installed, or PYTHONPATH=<build>/stage);
the native bench_framing program prints the core-only figure to compare.
"""
from bench_timing import median_us
from tarvok_truss_core import eave_gable_framing_planner, fink_truss_solver, roof_envelope_planner

PARAMETERS = {
    "span": 288.0, "pitch_x_12": 6.0, "overhang_left": 12.0, "overhang_right": 12.0, "top_chord_depth": 3.5,
    "bottom_chord_depth": 3.5, "web_depth": 3.5, "ply_thickness": 1.5, "gable_stud_spacing": 16.0,
    "building_length": 984.0, "truss_spacing": 24.0, "gable_end_trusses": "YES", "advanced_options": "YES",
    "sub_fascia_option": "YES", "sub_fascia_type": "DROP", "sub_fascia_width": 1.5, "sub_fascia_depth": 5.5,
    "rake_board_option": "YES", "rake_board_width": 1.5, "rake_board_depth": 3.5, "gable_overhang_front": 12.0,
    "gable_overhang_back": 12.0, "outlooker_option": "YES", "outlooker_structural": "YES", "outlooker_peak": "YES",
    "outlooker_spacing": 16.0, "outlooker_size": "2X4", "outlooker_orientation": "HORIZONTAL",
}


def main():
    p = PARAMETERS
    geometry = fink_truss_solver.calculate_fink(p, "IMPERIAL")
    array = fink_truss_solver.calculate_truss_array_plan(p)
    envelope = roof_envelope_planner.calculate_fink_roof_envelope(geometry, p, None)

    def plan():
        return eave_gable_framing_planner.calculate_fink_eave_gable_framing_plan(
            geometry, array, envelope, p, "IMPERIAL")

    print(f"building: {array.truss_count} trusses, gable mode {array.gable_mode}, {len(plan().solids)} framing solids")
    print(f"python framing plan   median {median_us(plan):8.2f} us")


if __name__ == "__main__":
    main()
