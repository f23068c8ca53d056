// The plate core as the per-type plate plans call it from C++ (checked
// plates, the plate settings, gable-end plates on any record read by
// attribute), and the Fink plans on plain records.
#include <cmath>
#include <cstdio>
#include <string>
#include <variant>

#include "check.hpp"
#include "fink/fink.hpp"
#include "fink/plain_records.hpp"
#include "plain_host.hpp"
#include "plates/fink_plates.hpp"

using namespace tarvok;
using namespace tarvok::plates;

namespace {

// Builds the worked Fink used by the plate checks: span 240, 6 in 12 pitch, 12 of overhang each
// side and 3.5 deep chords and webs. The default height of 0 leaves the heel standard.
fink::FinkGeometry worked_fink(double heel_height = 0.0) {
    PlainParameters p{{"span", 240.0},          {"pitch_x_12", 6.0},     {"overhang_left", 12.0},
                      {"overhang_right", 12.0}, {"top_chord_depth", 3.5}, {"bottom_chord_depth", 3.5},
                      {"web_depth", 3.5},       {"ply_thickness", 1.5},  {"gable_stud_spacing", 16.0}};
    // Only a positive height turns on the raised heel. Zero or a negative height leaves the
    // parameters as a standard heel.
    if (heel_height > 0.0) {
        p.set("raised_heel", "YES");
        p.set("heel_height", heel_height);
    }
    // The unit goes in as a plain host value, the same way the Python side would hand it over.
    return fink::calculate_fink(p, *make_plain_value("IMPERIAL"));
}

void check_plate_helpers() {
    // IMPERIAL returns the value unchanged. METRIC converts inches to millimetres, so 4 becomes
    // 101.6.
    CHECK(fixed_inches(4.0, "IMPERIAL") == 4.0 && fixed_inches(4.0, "METRIC") == 4.0 * 25.4);
    const MetalPlate plate = make_plate("PL9", 1.0, 2.0, 3.0, 4.0, -0.5);
    CHECK(plate == (MetalPlate{"PL9", 1.0, 2.0, 3.0, 4.0, -0.5}));
    // The width of 0 would also fail the dimension check, but the NaN angle is reported. The
    // non-finite test therefore runs before the positive-dimension test.
    CHECK_THROWS_MSG(make_plate("PL9", 1.0, 2.0, 0.0, 4.0, NAN), "Connector plate PL9 contains a non-finite calculation");
    CHECK_THROWS_MSG(make_plate("PL9", 1.0, 2.0, 3.0, -4.0, 0.0), "Connector plate PL9 must have positive dimensions");
    // Any infinite input is classed as NonFinite, here the fifth argument.
    CHECK(plate_fault(0.0, 0.0, 1.0, 1.0, INFINITY) == PlateFault::NonFinite);

    // The thickness arrives as the text "0.04" and still reads as a number. The lowercase "on" and
    // "metric" come back uppercased. With no plate_type given, the type defaults to METAL.
    PlainParameters p{{"plate_thickness", "0.04"}, {"plates_option", "on"}, {"bad", "x"}, {"list", PlainValue::List{}}};
    const PlateSettings s = read_plate_settings(p, *make_plain_value("metric"), 0.06);
    CHECK(s.unit_system == "METRIC" && s.option == "ON" && s.plate_type == "METAL" && s.thickness == 0.04);
    CHECK(parameter_float(PlainParameters{}, "plate_thickness", 0.06) == 0.06);
    // A non-numeric text and a list fail with the same family message naming the key. Each keeps
    // the host's conversion failure as its core cause.
    for (const char* key : {"bad", "list"}) {
        try {
            parameter_float(p, key, 1.0);
            CHECK(false);
        } catch (const CoreError& e) {
            CHECK(std::string(e.what()) == std::string("Missing or invalid connector-plate parameter: ") + key);
            CHECK(e.core_cause() && e.core_cause()->is_host());
        }
    }
    // Only the known unit systems pass, so FEET is refused with the fixed message.
    CHECK_THROWS_MSG(plate_unit_system(*make_plain_value("FEET")), "The connector-plate unit system is invalid");
}

// The gable plates are read by attribute from the plain-record form of the worked geometry, not
// from the C++ struct.
void check_gable_plates_on_plain_records() {
    const fink::FinkGeometry g = worked_fink();
    const HostValuePtr geometry = make_plain_value(fink::plain_geometry(g));
    const std::vector<MetalPlate> plates = gable_plates(*geometry, "IMPERIAL");
    // The count is four fixed plates plus twelve pairs: 28 in all.
    CHECK(plates.size() == 4 + 2 * 12);
    // PLPT sits at (120, 60), the peak of a 240 span at 6 in 12 (120 × 0.5 = 60).
    CHECK(plates[2] == (MetalPlate{"PLPT", 120.0, 60.0, 4.0, 4.0, 0.0}));
    CHECK(plates[4] == (MetalPlate{"STT1", 104.0, 52.0, 1.5, 4.0, 0.0}));

    // Only heel_type changes. A standard heel is refused, and the message quotes the text as
    // stored.
    fink::FinkGeometry lower = g;
    lower.heel_type = "standard";
    CHECK_THROWS_MSG(gable_plates(*make_plain_value(fink::plain_geometry(lower)), "IMPERIAL"),
                     "Unsupported Fink heel type for gable plates: standard");
}

// The same worked truss is built twice, once with the standard heel and once with a 24 raised
// heel, so the plate count can follow the heel.
void check_fink_plans_on_plain_records() {
    const HostValuePtr standard = make_plain_value(fink::plain_geometry(worked_fink()));
    const HostValuePtr vertical = make_plain_value(fink::plain_geometry(worked_fink(24.0)));
    const HostValuePtr unit = make_plain_value("IMPERIAL");

    // With no plate_type, the plan is the metal alternative of the variant.
    const FinkPlatePlan metal = calculate_fink_plate_plan(*standard, PlainParameters{{"plates_option", "YES"}}, *unit);
    CHECK(std::holds_alternative<MetalPlatePlan>(metal));
    CHECK(std::get<MetalPlatePlan>(metal).normal_plates.size() == 7);

    // The lowercase "wood" is accepted and reported as WOOD in the plan.
    const FinkPlatePlan wood = calculate_fink_plate_plan(
        *vertical, PlainParameters{{"plates_option", "ON"}, {"plate_type", "wood"}}, *unit);
    CHECK(std::holds_alternative<WoodPlatePlan>(wood));
    const WoodPlatePlan& w = std::get<WoodPlatePlan>(wood);
    // The raised heel gives 9 normal plates against the standard heel's 7.
    CHECK(w.enabled && w.plate_type == "WOOD" && w.normal_plates.size() == 9 && w.tc_web_plate_length == 16.0);
    CHECK(w.normal_plates[2].name == "PL1B");

    // The unsupported type is uppercased before it is quoted in the message.
    CHECK_THROWS_MSG(calculate_fink_plate_plan(*standard, PlainParameters{{"plate_type", "steel"}}, *unit),
                     "Unsupported Fink connector-plate type: STEEL");
}

}  // namespace

// The three groups run in order. TEST_MAIN_END then reports the shared failure count.
int main() {
    check_plate_helpers();
    check_gable_plates_on_plain_records();
    check_fink_plans_on_plain_records();
    TEST_MAIN_END();
}
