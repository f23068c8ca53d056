"""Median time of the gable-wall sheathing, gable-wall cladding and ceiling
gypsum plans of a 40-truss building (span 288, 6/12, raised heel 12, building
984, spacing 24, gable ends at both ends) with every component on, through the
Python modules.

Run with the package importable (installed, or PYTHONPATH=<build>/stage);
the native bench_walls program prints the core-only figures to compare.
"""
from bench_timing import median_us
from tarvok_truss_core import ceiling_gypsum_planner, fink_truss_solver, gable_cladding_planner, gable_sheathing_planner

PARAMETERS = {
    "span": 288.0, "pitch_x_12": 6.0, "overhang_left": 12.0, "overhang_right": 12.0, "top_chord_depth": 3.5,
    "bottom_chord_depth": 3.5, "web_depth": 3.5, "ply_thickness": 1.5, "gable_stud_spacing": 16.0,
    "raised_heel": "YES", "heel_height": 12.0, "building_length": 984.0, "truss_spacing": 24.0,
    "gable_end_trusses": "YES", "advanced_options": "YES",
    "gable_wall_sheathing_option": "YES", "gable_wall_sheathing_2_option": "YES",
    "gable_wall_sheathing_thickness": 0.4375, "gable_wall_sheathing_2_thickness": 0.0625,
    "gable_wall_sheathing_material": "OSB", "gable_wall_sheathing_2_material": "OSB_TYVEK",
    "gable_wall_cladding_option": "YES", "gable_wall_cladding_thickness": 0.3125, "gable_wall_cladding_gap": 0.25,
    "ceiling_gypsum_option": "YES", "ceiling_gypsum_thickness": 0.5, "ceiling_gypsum_inset": 0.0,
    "ceiling_batten_option": "YES", "ceiling_batten_height": 0.75, "ceiling_batten_width": 3.5,
    "ceiling_batten_spacing": 16.0,
}


def main():
    p = PARAMETERS
    geometry = fink_truss_solver.calculate_fink(p, "IMPERIAL")
    array = fink_truss_solver.calculate_truss_array_plan(p)

    def sheathing():
        return gable_sheathing_planner.calculate_fink_gable_sheathing_plan(geometry, array, p)

    def cladding():
        return gable_cladding_planner.calculate_fink_gable_cladding_plan(geometry, array, p)

    def ceiling():
        return ceiling_gypsum_planner.calculate_fink_ceiling_gypsum_plan(geometry, array, p, "IMPERIAL")

    def all_three():
        sheathing()
        cladding()
        ceiling()

    print(f"building: {array.truss_count} trusses, {len(sheathing().panels)} sheathing panels, "
          f"{len(cladding().solids)} cladding solids, {len(ceiling().battens)} ceiling battens")
    for name, call in (("gable sheathing plan", sheathing), ("gable cladding plan", cladding),
                       ("ceiling gypsum plan", ceiling), ("all three", all_three)):
        print(f"python {name:<22} median {median_us(call):8.2f} us")


if __name__ == "__main__":
    main()
