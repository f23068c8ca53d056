"""Median time of the heel-block, hurricane-tie and ceiling-insulation plans
of a 40-truss building through the Python modules.

Run with the package importable (installed, or PYTHONPATH=<build>/stage);
the native bench_heel program prints the core-only figures to compare.
"""
from bench_timing import median_us
from tarvok_truss_core import fink_truss_solver, heel_block_planner, hurricane_tie_planner, insulation_planner

BUILDING = {
    "span": 288.0, "pitch_x_12": 6.0, "overhang_left": 12.0, "overhang_right": 12.0, "top_chord_depth": 3.5,
    "bottom_chord_depth": 3.5, "web_depth": 3.5, "ply_thickness": 1.5, "gable_stud_spacing": 16.0,
    "building_length": 984.0, "truss_spacing": 24.0, "gable_end_trusses": "YES", "raised_heel": "YES",
    "heel_height": 18.0, "advanced_options": "YES", "heel_block_option": "YES", "heel_block_holes": "YES",
    "ties_option": "ON", "tie_type": "H2.5A", "tie_inset": 2.0, "ceiling_insulation_option": "YES",
    "ceiling_insulation_type": "BATT", "ceiling_insulation_depth": 12.0,
}


def main():
    geometry = fink_truss_solver.calculate_fink(BUILDING, "IMPERIAL")
    array_plan = fink_truss_solver.calculate_truss_array_plan(BUILDING)
    angled = dict(BUILDING, heel_block_orientation="ANGLED")
    vertical = dict(BUILDING, heel_block_orientation="VERTICAL")

    def blocks():
        return heel_block_planner.calculate_fink_heel_block_plan(
            geometry, array_plan, angled, "IMPERIAL", plates_enabled=True, plate_thickness=0.04)

    def panels():
        return heel_block_planner.calculate_fink_heel_block_plan(
            geometry, array_plan, vertical, "IMPERIAL", plates_enabled=True, plate_thickness=0.04)

    def ties():
        return hurricane_tie_planner.calculate_fink_tie_plan(geometry, BUILDING, "IMPERIAL")

    def batts():
        return insulation_planner.calculate_fink_insulation_plan(geometry, array_plan, BUILDING, "IMPERIAL")

    def together():
        blocks(), panels(), ties(), batts()

    print(f"python heel blocks with holes   ({len(blocks().blocks)} blocks) median {median_us(blocks, calls=50):8.2f} us")
    print(f"python heel panels with plates  ({len(panels().panel_plates)} plates) median {median_us(panels, calls=50):8.2f} us")
    print(f"python hurricane ties                       median {median_us(ties, calls=50):8.2f} us")
    print(f"python batt insulation          ({len(batts().solids)} solids) median {median_us(batts, calls=50):8.2f} us")
    print(f"python all four together                    median {median_us(together, calls=50):8.2f} us")


if __name__ == "__main__":
    main()
