// Checks of the roof core that the Python tests cannot reach: the host's
// hypot bit for bit (including subnormal arguments), the catch rules of the
// reader family's other variants, the member lookup, and the planners over
// plain host objects.
#include <cmath>
#include <cstdio>
#include <string>

#include "check.hpp"
#include "host_math.hpp"
#include "plain_host.hpp"
#include "readers/param_readers.hpp"
#include "roof/battens.hpp"
#include "roof/envelope.hpp"

using namespace tarvok;

namespace {

// strtod reads both the C hex-float texts of the expected column and the plain decimals of the
// inputs. This lets the table pin exact doubles.
double hex(const char* text) { return std::strtod(text, nullptr); }

// This reader family catches any lookup failure and overflow but not type errors. A host
// conversion failure on a wrong type therefore passes through as a host error.
constexpr readers::ReaderFamily kWide{
    .module = "test_planner",
    .error_name = "TestError",
    .invalid_prefix = "Missing or invalid test parameter: ",
    .not_finite_prefix = "Test parameter is not finite: ",
    .missing_member_prefix = "Fink geometry is missing member ",
    .caught = readers::kCatchAnyLookup | readers::kCatchOverflow,
};

// Returns the CoreError message, prefixed with "host:" when the error is the host's own, or an
// empty string when nothing throws. Other exception types are not caught.
template <class Fn>
std::string error_of(Fn fn) {
    try {
        fn();
    } catch (const CoreError& e) {
        return std::string(e.is_host() ? "host:" : "") + e.what();
    }
    return "";
}

// A member carrying only a name field, which is all the member lookup reads.
PlainValue member(const char* name) { return plain_object({{"name", name}}); }

}  // namespace

int main() {
    // The host's hypot, where the C library rounds the other way.
    const struct { const char *x, *y, *expected; } hypot_cases[] = {
        {"97.267829", "100.792341", "0x1.1824cb1d33befp+7"},
        {"159.358661", "58.050338", "0x1.5334814888a3ep+7"},
        {"134.958882", "122.915148", "0x1.6d16232ede73cp+7"},
        {"14.29667698596404", "165.09833071388576", "0x1.4b6eafb948147p+7"},
        {"1.25568167120076e-309", "3.2886903894126e-309", "0x0.28805c30fe5f1p-1022"},
    };
    // Each case is checked in order and again with the arguments swapped and one negated. The
    // rounding must not depend on argument order or sign.
    for (const auto& c : hypot_cases) {
        CHECK(host_hypot(hex(c.x), hex(c.y)) == hex(c.expected));
        CHECK(host_hypot(-hex(c.y), hex(c.x)) == hex(c.expected));
    }
    CHECK(host_hypot(3.0, 4.0) == 5.0);
    // The two zeros of opposite sign must give zero.
    CHECK(host_hypot(0.0, -0.0) == 0.0);
    // An infinite argument wins over NaN, while NaN with a finite value stays NaN.
    CHECK(std::isinf(host_hypot(NAN, INFINITY)));
    CHECK(std::isnan(host_hypot(NAN, 1.0)));
    // Cosine of infinity throws the host's domain error instead of returning NaN. Tangent of NaN
    // just returns NaN.
    CHECK_THROWS_MSG(host_cos(INFINITY), "math domain error");
    CHECK(std::isnan(host_tan(NAN)));

    // Another family's catch rules: any lookup and overflow, but not type errors.
    PlainParameters p{{"text", "abc"}, {"list", PlainValue::List{}}};
    // A missing key becomes the family's own invalid-parameter message with the key appended.
    CHECK(error_of([&] { readers::required_float(kWide, p, "absent"); }) ==
          "Missing or invalid test parameter: absent");
    // Wrong types are not in this family's catch rules, so the host's conversion failure surfaces
    // unchanged.
    CHECK(error_of([&] { readers::required_float(kWide, p, "list"); }) == "host:plain value conversion failed");
    CHECK(error_of([&] { readers::required_float(kWide, p, "text"); }) == "host:plain value conversion failed");
    // Index 3 of a one-element list is a lookup failure, which this family catches and renames
    // after the key "k".
    CHECK(error_of([&] {
              readers::checked_float(kWide, "k", [] { return make_plain_value(PlainValue::List{1.0})->at(3); });
          }) == "Missing or invalid test parameter: k");
    // The batten readers do not catch that lookup failure, so the same call leaks the host error.
    CHECK(error_of([&] {
              readers::checked_float(roof::kBattenReaders, "k",
                                     [] { return make_plain_value(PlainValue::List{1.0})->at(3); });
          }) == "host:plain value conversion failed");

    // The member lookup walks the normal members only and returns the first match.
    auto geometry = make_plain_record({{"normal_members", PlainValue::List{member("BC"), member("TCL"), member("TCL")}},
                                       {"gable_members", PlainValue::List{member("ST1")}}});
    // The first of the two TCL records is returned. ST1 exists only among the gable members, which
    // the lookup never walks.
    CHECK(readers::member_by_name(kWide, *geometry, *make_plain_value("TCL"))->attr("name")->text() == "TCL");
    CHECK(error_of([&] { readers::member_by_name(kWide, *geometry, *make_plain_value("ST1")); }) ==
          "Fink geometry is missing member ST1");

    // The envelope and the battens over plain objects.
    const double phi = std::atan(0.75);
    // phi = atan(0.75) is a 9 in 12 pitch, and peak_y 90 is 120 × 0.75.
    auto truss = make_plain_record({{"span", 240.0}, {"pitch", 9.0}, {"phi", phi}, {"top_chord_depth", 3.2},
                                    {"ply", 1.5}, {"overhang_left", 12.0}, {"overhang_right", 12.0},
                                    {"peak_x", 120.0}, {"peak_y", 90.0}});
    PlainParameters envelope_params{{"building_length", 360.0}};
    // An empty plain value is passed as the third argument, and no sheathing planes come back.
    const auto envelope = roof::calculate_fink_roof_envelope(*truss, envelope_params, *make_plain_value({}));
    // The front and back are 360 apart, the building length, with the front 1.5 before zero.
    CHECK(envelope.front_y == -1.5 && envelope.back_y == 358.5 && envelope.sheathing_planes.empty());
    // The ridge coordinate comes out at 94, four above peak_y, within the test tolerance.
    CHECK(tarvok_test::near(envelope.roof_planes[0].ridge[1], 94.0));

    // Three trusses at 24 spacing over an array 96 long, with gable mode on.
    auto array = make_plain_record(
        {{"gable_mode", "ON"}, {"truss_count", 3}, {"spacing", 24.0}, {"ply", 1.5}, {"array_length", 96.0}});
    PlainParameters none;
    // The third argument is 3.5. Five centers come back, the fourth labelled as the front gable.
    const auto centers = roof::counter_centers(*array, none, 3.5);
    CHECK(centers.size() == 5 && centers[2].center == 70.5 && centers[4].center == 92.75);
    CHECK(std::string(centers[3].location) == "GABLE_FRONT");

    TEST_MAIN_END();
}
