// The plates of the gable-end truss, one layout for every web type: heel
// plates by heel type, a plate at the apex and at the foot of the king post,
// and a plate at the top and at the foot of every stud.
#include <cmath>
#include <numbers>

#include "plates.hpp"

namespace tarvok::plates {

namespace {

// Rotation used by the slider and vertical heel plates, which stand turned a quarter turn.
constexpr double kQuarterTurn = std::numbers::pi / 2.0;

// "ST" followed by decimal digits only: the digits, else empty.
std::string_view stud_number(std::string_view member_name) {
    // A name of two characters or fewer is rejected, so "ST" alone gives empty; "ST12" gives "12",
    // and "STX" or "ST1A" give empty.
    if (member_name.size() <= 2 || member_name.substr(0, 2) != "ST") return {};
    std::string_view digits = member_name.substr(2);
    for (char c : digits)
        if (c < '0' || c > '9') return {};
    return digits;
}

std::string joined(std::string_view prefix, std::string_view suffix) {
    std::string out(prefix);
    out += suffix;
    return out;
}

}  // namespace

// Heel plates come first, chosen by heel type, then "PLPT" at the apex, then the stud plates. Each
// heel pair goes through append_plate_pair, so the right plate of a pair mirrors the left one
// about the span, at span - scarf / 2.
std::vector<MetalPlate> gable_plates(const HostValue& geometry, std::string_view unit_system) {
    auto inch = [&](double v) { return fixed_inches(v, unit_system); };
    const double span = float_attr(geometry, "span");
    const double scarf = float_attr(geometry, "scarf_total");
    const double y7 = float_attr(geometry, "bottom_chord_top");
    const double phi = float_attr(geometry, "phi");
    const HostValuePtr heel_type = geometry.attr("heel_type");

    std::vector<MetalPlate> plates;
    if (heel_type->equals_text("STANDARD")) {
        append_plate_pair(plates, "PLHL", "PLHR", scarf / 2.0, span, y7 / 2.0, inch(4.0), inch(3.0), 0.0, 0.0);
    } else if (heel_type->equals_text("WEDGE")) {
        // A wedge heel up to 5 in high gets a 4 in plate, and a higher one gets a 5 in plate; for
        // example, a heel 4.5 in high gives 4 in.
        const double heel_plate_height = float_attr(geometry, "heel_height") <= inch(5.0) ? inch(4.0) : inch(5.0);
        append_plate_pair(plates, "PLHL", "PLHR", scarf / 2.0, span, y7, inch(4.0), heel_plate_height, 0.0, 0.0);
    } else if (heel_type->equals_text("SLIDER_2X4") || heel_type->equals_text("SLIDER_2X6")) {
        const double heel_width = heel_type->equals_text("SLIDER_2X4") ? inch(6.0) : inch(7.0);
        const double heel_height = inch(3.0);
        // The centre is raised by half the plate height times tan(phi), so it follows the slope of
        // the top chord.
        const double heel_z = y7 / 2.0 + (heel_height / 2.0) * std::tan(phi);
        append_plate_pair(plates, "PLHL", "PLHR", scarf / 2.0, span, heel_z, heel_width, heel_height, kQuarterTurn,
                          kQuarterTurn);
    } else if (heel_type->equals_text("VERTICAL")) {
        const double plate_width = inch(4.0);
        const double plate_height = inch(1.5);
        // The upper pair sits at the top-chord height over x = scarf / 2; the lower pair stays at
        // bottom_chord_top.
        const double plate_z = (scarf / 2.0) * std::tan(phi);
        append_plate_pair(plates, "PLHL", "PLHR", scarf / 2.0, span, y7, plate_width, plate_height, kQuarterTurn,
                          kQuarterTurn);
        append_plate_pair(plates, "PLHLT", "PLHRT", scarf / 2.0, span, plate_z, plate_width, plate_height, kQuarterTurn,
                          kQuarterTurn);
    } else {
        // Any other heel text fails here, before the apex or stud plates are built.
        fail("Unsupported Fink heel type for gable plates: " + heel_type->text());
    }

    // The apex of the king post: its highest outline point on the peak vertical.
    HostValuePtr king_post;
    // Only the first member named "KP" is used; the loop stops there.
    const HostIteratorPtr members = geometry.attr("gable_members")->iter();
    while (HostValuePtr member = members->next()) {
        if (member->attr("name")->equals_text("KP")) {
            king_post = std::move(member);
            break;
        }
    }
    // peak_y stays the apex height when there is no king post, or when none of its points lies on
    // the peak vertical.
    double peak_plate_z = float_attr(geometry, "peak_y");
    double peak_x = 0.0;
    if (king_post) {
        const std::vector<HostValuePtr> points = king_post->attr("points")->iterate();
        peak_x = float_attr(geometry, "peak_x");
        bool found = false;
        double highest = 0.0;
        for (const HostValuePtr& point : points) {
            // Points whose x differs from peak_x by more than 1e-09 are skipped, so only points on
            // the peak vertical count.
            if (std::fabs(point->at(0)->to_float() - peak_x) > 1e-09) continue;
            const double z = point->at(1)->to_float();
            if (!found || z > highest) highest = z;
            found = true;
        }
        if (found) peak_plate_z = highest;
    } else {
        peak_x = float_attr(geometry, "peak_x");
    }
    // The apex plate is 4 in square and unrotated, at the king post's highest point on the peak
    // vertical or at peak_y.
    plates.push_back(make_plate("PLPT", peak_x, peak_plate_z, inch(4.0), inch(4.0), 0.0));

    std::vector<MetalPlate> studs = gable_stud_plates(geometry, unit_system);
    plates.insert(plates.end(), std::make_move_iterator(studs.begin()), std::make_move_iterator(studs.end()));
    return plates;
}

// Starts with "PLPB" at the peak vertical on bottom_chord_top. Then each member named "ST" plus
// digits adds a top plate and a foot plate, in the order the members iterate. Every plate here is
// 1.5 in by 4 in.
std::vector<MetalPlate> gable_stud_plates(const HostValue& geometry, std::string_view unit_system) {
    const double plate_width = fixed_inches(1.5, unit_system);
    const double plate_height = fixed_inches(4.0, unit_system);
    std::vector<MetalPlate> plates;
    const double peak_x = float_attr(geometry, "peak_x");
    plates.push_back(make_plate("PLPB", peak_x, float_attr(geometry, "bottom_chord_top"), plate_width, plate_height, 0.0));

    const HostIteratorPtr members = geometry.attr("gable_members")->iter();
    while (const HostValuePtr member = members->next()) {
        const std::string member_name = member->attr("name")->text();
        const std::string_view panel_name = stud_number(member_name);
        if (panel_name.empty()) continue;
        const std::vector<HostValuePtr> points = member->attr("points")->iterate();
        // A stud with any other point count fails before any of its plates are added.
        if (points.size() != 4) fail("Gable stud " + member_name + " must contain four profile points");
        // bottom-left, bottom-right, top-right, top-left; read in formula order
        double x[4], z[4];
        for (std::size_t i = 0; i < 4; ++i) x[i] = points[i]->at(0)->to_float();
        for (std::size_t i : {2, 3, 0, 1}) z[i] = points[i]->at(1)->to_float();
        // For a stud whose points have z values 0, 0, 40 and 42, the top plate sits at 41 and the
        // foot plate at 0, both on the mean x of the four corners.
        const double center_x = (x[0] + x[1] + x[2] + x[3]) / 4.0;
        const double top_z = (z[2] + z[3]) / 2.0;
        const double bottom_z = (z[0] + z[1]) / 2.0;
        // A member named "ST3" gives "STT3" here and "STB3" below.
        plates.push_back(make_plate(joined("STT", panel_name), center_x, top_z, plate_width, plate_height, 0.0));
        plates.push_back(make_plate(joined("STB", panel_name), center_x, bottom_z, plate_width, plate_height, 0.0));
    }
    return plates;
}

}  // namespace tarvok::plates
