"""Median time of a full roof plan through the Python modules: envelope,
cladding with ridge cap and battens with counter battens for a 40-truss
building with every roof layer on.

Run with the package importable (installed, or PYTHONPATH=<build>/stage);
the native bench_roof program prints the core-only figure to compare (the
difference is mostly the records built here).
"""
from bench_timing import median_us

from tarvok_truss_core import fink_truss_solver, roof_batten_planner, roof_cladding_planner, roof_envelope_planner

PARAMETERS = {
    "span": 240.0, "pitch_x_12": 6.0, "overhang_left": 12.0, "overhang_right": 12.0, "top_chord_depth": 3.5,
    "bottom_chord_depth": 3.5, "web_depth": 3.5, "ply_thickness": 1.5, "gable_stud_spacing": 16.0,
    "building_length": 984.0, "truss_spacing": 24.0, "gable_end_trusses": "YES", "advanced_options": "YES",
    "roof_sheathing_option": "YES", "roof_sheathing_thickness": 0.5, "roof_sheathing_material": "OSB",
    "sub_fascia_option": "YES", "sub_fascia_type": "DROP", "sub_fascia_width": 1.5,
    "rake_board_option": "YES", "gable_overhang_front": 12.0, "gable_overhang_back": 12.0, "rake_board_width": 1.5,
    "finish_fascia_option": "YES", "finish_fascia_thickness": 0.75,
    "roof_cladding_option": "YES", "roof_cladding_thickness": 0.5, "roof_cladding_extension": 2.0,
    "ridge_cap_option": "YES", "ridge_cap_width": 6.0, "ridge_cap_thickness": 0.5,
    "roof_batten_option": "YES", "roof_batten_height": 0.75, "roof_batten_width": 1.5, "roof_batten_spacing": 24.0,
    "roof_batten_offset": 0.5, "roof_batten_peak_offset": 1.0, "roof_batten_peak": "YES",
    "counter_batten_option": "YES", "counter_batten_height": 0.75, "counter_batten_width": 1.5,
}


def main():
    geometry = fink_truss_solver.calculate_fink(PARAMETERS, "IMPERIAL")
    array = fink_truss_solver.calculate_truss_array_plan(PARAMETERS)
    def full_plan():
        envelope = roof_envelope_planner.calculate_fink_roof_envelope(geometry, PARAMETERS)
        cladding = roof_cladding_planner.calculate_fink_roof_cladding_plan(
            geometry, array, envelope, PARAMETERS, "IMPERIAL")
        battens = roof_batten_planner.calculate_fink_roof_batten_plan(
            geometry, array, envelope, PARAMETERS, "IMPERIAL")
        return len(envelope.sheathing_planes) + len(cladding.cladding_solids) + len(battens.solids)

    solids = full_plan()
    us = median_us(full_plan, calls=50)
    print(f"python full roof plan ({solids} solids + ridge cap)  median {us:8.2f} us")


if __name__ == "__main__":
    main()
