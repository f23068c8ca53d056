"""Webs whose outline folds over itself: short spans with deep lumber fold the
many-panel layouts into or through a chord, and each web type refuses them
with its own error; webs that do not fold come back exactly as laid out."""

import importlib
import itertools

import pytest

from tarvok_truss_core import truss_type_router as router
from web_checks import HEEL_MEMBERS, crosses_itself, first_folded_web

# token: (module, function suffix, error class, type word of the messages)
TYPES = {
    "DOUBLE_FINK": ("double_fink_truss_solver", "double_fink", "DoubleFinkCalculationError", "Double Fink"),
    "TRIPLE_FINK": ("triple_fink_truss_solver", "triple_fink", "TripleFinkCalculationError", "Triple Fink"),
    "QUAD_FINK": ("quad_fink_truss_solver", "quad_fink", "QuadFinkCalculationError", "Quad Fink"),
    "HOWE": ("howe_truss_solver", "howe", "HoweCalculationError", "Howe"),
    "DOUBLE_HOWE": ("double_howe_truss_solver", "double_howe", "DoubleHoweCalculationError", "Double Howe"),
    "TRIPLE_HOWE": ("triple_howe_truss_solver", "triple_howe", "TripleHoweCalculationError", "Triple Howe"),
    "QUAD_HOWE": ("quad_howe_truss_solver", "quad_howe", "QuadHoweCalculationError", "Quad Howe"),
    "PENTA_HOWE": ("penta_howe_truss_solver", "penta_howe", "PentaHoweCalculationError", "Penta Howe"),
    "KING_POST": ("king_truss_solver", "king", "KingCalculationError", "King"),
    "QUEEN_POST": ("queen_truss_solver", "queen", "QueenCalculationError", "Queen"),
    "FAN": ("fan_truss_solver", "fan", "FanCalculationError", "Fan"),
    "MOD_QUEEN": ("modqueen_truss_solver", "modqueen", "ModQueenCalculationError", "Mod Queen"),
    "MOD_FAN": ("modfan_truss_solver", "modfan", "ModFanCalculationError", "Mod Fan"),
}
HEELS = {None: "STANDARD", 6.0: "WEDGE", 8.0: "SLIDER_2X4", 10.0: "SLIDER_2X6", 12.0: "VERTICAL"}


def parameters(token, span, pitch, lumber, heel_height=None):
    p = dict(span=span, pitch_x_12=pitch, overhang_left=12, overhang_right=12, top_chord_depth=lumber,
             bottom_chord_depth=lumber, web_depth=lumber, ply_thickness=1.5, gable_stud_spacing=16, truss_type=token)
    if heel_height is not None:
        p.update(raised_heel="YES", heel_height=heel_height)
    return p


def module(token):
    return importlib.import_module(f"tarvok_truss_core.{TYPES[token][0]}")


def laid_out_webs(token, p):
    """The type's webs as its layout makes them, before any check of the whole truss."""
    mod, suffix = module(token), TYPES[token][1]
    shared = mod._shared_common_geometry(p, "IMPERIAL")
    if token == "KING_POST":
        return (mod._king_post(shared),)
    return getattr(mod, f"_{suffix}_core_members")(shared)


def test_the_reported_quad_fink_web_folds_over_its_closing_edge():
    w8l = next(m for m in laid_out_webs("QUAD_FINK", parameters("QUAD_FINK", 240, 6, 5.5)) if m.name == "W8L")
    assert crosses_itself(w8l.points)
    assert not crosses_itself(((0, 0), (2, 0), (2, 2), (0, 2))) and crosses_itself(((0, 0), (2, 2), (2, 0), (0, 2)))


FOLDED = [
    # token, span, pitch, lumber, heel height, web named in the message
    ("QUAD_FINK", 240, 6, 5.5, None, "Quad Fink W8"),
    ("QUAD_FINK", 144, 12, 5.5, 12.0, "Quad Fink W8"),
    ("TRIPLE_FINK", 144, 6, 5.5, None, "Triple Fink W6"),
    ("DOUBLE_FINK", 90, 6, 5.5, None, "Double Fink W4"),
    ("HOWE", 50, 6, 5.5, None, "Howe CW"),
    ("DOUBLE_HOWE", 70, 6, 5.5, None, "Double Howe W1"),
    ("TRIPLE_HOWE", 85, 6, 5.5, None, "Triple Howe W1"),
    ("QUAD_HOWE", 100, 6, 5.5, None, "Quad Howe W1"),
    ("PENTA_HOWE", 144, 3, 5.5, None, "Penta Howe W7"),
    ("KING_POST", 26, 6, 5.5, None, "King KP"),
    ("QUEEN_POST", 29, 12, 5.5, None, "Queen CW"),
    ("FAN", 55, 6, 5.5, None, "Fan W1"),
    ("MOD_QUEEN", 68, 6, 5.5, None, "Mod Queen W3"),
    ("MOD_FAN", 70, 6, 5.5, None, "Mod Fan W3"),
]


@pytest.mark.parametrize("token, span, pitch, lumber, heel, web", FOLDED, ids=[f"{c[0]}-{c[1]}" for c in FOLDED])
def test_a_folded_web_is_refused_with_the_types_own_error(token, span, pitch, lumber, heel, web):
    p = parameters(token, span, pitch, lumber, heel)
    mod = module(token)
    error = getattr(mod, TYPES[token][2])
    with pytest.raises(error) as refused:
        router.calculate_common_truss(p, "IMPERIAL")
    assert str(refused.value) == f"The selected dimensions produce an invalid {web} web"
    assert refused.value.__cause__ is None
    # The same error from the module's own entry, and it names the first web that folds.
    with pytest.raises(error, match=f"^{refused.value}$"):
        getattr(mod, f"calculate_{TYPES[token][1]}")(p, "IMPERIAL")
    assert web.endswith(" " + first_folded_web((m.name, m.points) for m in laid_out_webs(token, p)))


@pytest.mark.parametrize("token", sorted(TYPES))
@pytest.mark.parametrize("span, pitch, lumber", [(300, 6, 5.5), (360, 3, 5.5), (480, 12, 3.5)])
def test_longer_spans_keep_their_webs_exactly(token, span, pitch, lumber):
    p = parameters(token, span, pitch, lumber)
    g = router.calculate_common_truss(p, "IMPERIAL")
    webs = laid_out_webs(token, p)
    assert tuple(g.normal_members[3:3 + len(webs)]) == tuple(webs)


def test_fink_itself_keeps_its_folded_webs():
    # The shared Fink truss every type starts from is not refused.
    p = parameters("FINK", 72, 3, 5.5)
    g = router.calculate_common_truss(p, "IMPERIAL")
    assert any(crosses_itself(m.points) for m in g.normal_members[3:])


def test_a_truss_is_refused_exactly_when_one_of_its_webs_crosses_itself():
    refused, built, heels = 0, 0, set()
    for token, heel, span, pitch, lumber in itertools.product(
            sorted(TYPES), HEELS, range(48, 481, 36), (3, 6, 9, 12), (3.5, 5.5)):
        p = parameters(token, span, pitch, lumber, heel)
        try:
            g = router.calculate_common_truss(p, "IMPERIAL")
        except module(token).FinkCalculationError as e:
            try:
                folded = first_folded_web((m.name, m.points) for m in laid_out_webs(token, p))
            except module(token).FinkCalculationError:
                continue  # refused by the layout itself
            if folded is not None and str(e).endswith(" web"):
                assert str(e) == f"The selected dimensions produce an invalid {TYPES[token][3]} {folded} web"
                refused += 1
            continue
        built += 1
        heels.add(g.heel_type)
        webs = [m for m in g.normal_members[3:] if m.name not in HEEL_MEMBERS]
        folded = [m.name for m in webs if crosses_itself(m.points)]
        assert not folded, (token, heel, span, pitch, lumber, folded)
    assert heels == set(HEELS.values()) and built > 3000 and refused > 100


def test_a_folded_truss_fails_the_assembly_build_and_leaves_the_file_unchanged(blank_file):
    from assembly_examples import SMALL, placement, snapshot

    from tarvok_truss_core import assembly_scene_builder as B

    before = snapshot(blank_file)
    changes = dict(truss_type="Quad Fink", span=240, pitch_x_12=6, top_chord_depth=5.5, bottom_chord_depth=5.5,
                   web_depth=5.5)
    with pytest.raises(B.FinkGeometryError) as error:
        B.create_common_fink_assembly(blank_file.context, placement(dict(SMALL, **changes)))
    assert type(error.value.__cause__).__name__ == "QuadFinkCalculationError"
    assert str(error.value) == "The selected dimensions produce an invalid Quad Fink W8 web"
    assert snapshot(blank_file) == before
