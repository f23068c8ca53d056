"""Stand-in for the add-on's sheathing settings: the wall-sheathing and
wall-cladding materials offered to the user, as enum items
``(id, label, description)``.

The gable-wall planners read element 0 of every item (the upper-case material
id) once, when they are first imported.
"""

WALL_SHEATHING_MATERIAL_ITEMS = (
    ("OSB", "OSB", "Oriented strand board"),
    ("OSB_HORZ", "OSB, horizontal sheets", "Oriented strand board laid in horizontal sheets"),
    ("OSB_VERT", "OSB, vertical sheets", "Oriented strand board laid in vertical sheets"),
    ("OSB_TYVEK", "OSB with house wrap", "Oriented strand board covered by a white house wrap"),
    ("OSB_FELT", "OSB with felt", "Oriented strand board covered by black building felt"),
    ("PLY", "Plywood", "Plywood sheathing"),
    ("PLY_HORZ", "Plywood, horizontal sheets", "Plywood laid in horizontal sheets"),
    ("PLY_VERT", "Plywood, vertical sheets", "Plywood laid in vertical sheets"),
    ("ZIP_716", "Faced panel 7/16 in", "Oriented strand board with a green integrated facing, 7/16 in"),
    ("ZIP_12", "Faced panel 1/2 in", "Oriented strand board with a green integrated facing, 1/2 in"),
    ("DENSGLASS", "Glass-mat gypsum", "Glass-mat gypsum sheathing board"),
)

WALL_CLADDING_MATERIAL_ITEMS = (
    ("HARDI_CM_HM", "Fibre-cement lap, heathered moss", "Cedar-textured fibre-cement lap siding, heathered moss"),
    ("HARDI_CM_KB", "Fibre-cement lap, khaki brown", "Cedar-textured fibre-cement lap siding, khaki brown"),
    ("HARDI_CM_CR", "Fibre-cement lap, country-lane red", "Cedar-textured fibre-cement lap siding, country-lane red"),
    ("HARDI_CM_BB", "Fibre-cement lap, boothbay blue", "Cedar-textured fibre-cement lap siding, boothbay blue"),
    ("HARDI_CM_NG", "Fibre-cement lap, night gray", "Cedar-textured fibre-cement lap siding, night gray"),
    ("HARDI_CM_SB", "Fibre-cement lap, sandstone beige", "Cedar-textured fibre-cement lap siding, sandstone beige"),
    ("BRICK_RED", "Red brick", "Red brick veneer"),
    ("WOOD_SHINGLES", "Wood shingles", "Cedar wood shingles"),
    ("STUCCO_LIGHT_TAN", "Stucco, light tan", "Light tan stucco"),
)
