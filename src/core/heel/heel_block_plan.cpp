// The heel-block plan: options, bays, and solid blocks or heel panels.
#include <cmath>

#include "heel_blocks.hpp"

namespace tarvok::heel {
namespace {

// Replaces kSpacingTooSmall when the failing bay is the back bay.
const std::string kNarrowBack = "The selected building length leaves the back bay too narrow for a manufactured heel panel";
// Must match heel_panels.cpp's text exactly, because panel_branch tells the error apart by
// comparing the message.
const std::string kSpacingTooSmall = "The selected truss spacing is too small for a manufactured heel panel";

// Checks every number put into the plan: the hole diameter, outlines, extents, hole centres, axes
// and radii, and grain angles. It stops at the first non-finite value.
bool finite_plan(const FinkHeelBlockPlan& plan) {
    if (!std::isfinite(plan.hole_diameter)) return false;
    for (const HeelBlockSolid& b : plan.blocks) {
        if (!readers::finite(b.profile) || !readers::finite({b.y_min, b.y_max})) return false;
        for (const HeelBlockHole& h : b.holes) {
            if (!readers::finite({h.center[0], h.center[1], h.center[2], h.axis[0], h.axis[1], h.axis[2], h.radius}))
                return false;
        }
    }
    for (const HeelPanelMember& m : plan.panel_members)
        if (!readers::finite(m.profile) || !readers::finite({m.x_min, m.x_max, m.grain_angle})) return false;
    for (const HeelPanelPlate& p : plan.panel_plates)
        if (!readers::finite(p.profile) || !readers::finite({p.x_min, p.x_max})) return false;
    return true;
}

const char* side_text(bool left) { return left ? "LEFT" : "RIGHT"; }

void panel_branch(FinkHeelBlockPlan& plan, LazyRecord& geometry, const std::vector<Bay>& bays,
                  const std::string& unit, const HostValue& plates_enabled, const HostValue& plate_thickness_value) {
    const bool plates = plates_enabled.truth();
    double plate_thickness = 0.0;
    if (plates) {
        // Uses the host's own ordering on the raw value, so a value of zero or below is rejected
        // before any conversion. A value that cannot be ordered against a number fails with the
        // host's error.
        if (plate_thickness_value.compare(HostOrder::LessEqual, 0.0))
            fail("Heel-panel connector-plate thickness must be positive");
        plate_thickness = plate_thickness_value.to_float();
    }
    // Five members per panel on two sides give 10 per bay, and four plate pairs on two sides give
    // 16.
    plan.panel_members.reserve(bays.size() * 10);
    if (plates) plan.panel_plates.reserve(bays.size() * 16);
    for (const Bay& bay : bays) {
        const char* location = bays::location_text(bay.location);
        for (bool left : {true, false}) {
            PanelMembers panel;
            try {
                panel = panel_members_for_bay(geometry, side_text(left), location, bay.index, bay.y_min, bay.y_max);
            } catch (const CoreError& e) {
                // A back bay cut short by the building length is not a spacing
                // the user chose: say what is too narrow.
                if (bay.location == bays::BayLocation::Back && !e.is_host() && e.what() == kSpacingTooSmall)
                    fail(kNarrowBack);
                throw;
            }
            for (HeelPanelMember& m : panel.members) plan.panel_members.push_back(std::move(m));
            if (plates) {
                // Read only when plates are on, and again for each side of each bay.
                const double web_depth = geometry.number("web_depth");
                for (HeelPanelPlate& p : panel_plates_for_bay(panel.panel_name, side_text(left), location, bay.index,
                                                               panel.x_min, panel.x_max, panel.plate_points,
                                                               web_depth, plate_thickness, unit))
                    plan.panel_plates.push_back(std::move(p));
            }
        }
    }
}

void block_branch(FinkHeelBlockPlan& plan, LazyRecord& geometry, LazyRecord& array_plan,
                  const std::vector<Bay>& bays, const std::string& unit) {
    // The diameter is checked only when holes are on, since it is unused otherwise.
    if (plan.holes_enabled && plan.hole_diameter <= 0.0) fail("Heel-block vent-hole diameter must be positive");
    // The hole count follows the spacing: under 12 in gives one hole at the middle, under 16 in
    // gives two at the thirds, and otherwise three at the quarters.
    const std::vector<double> fractions = hole_fractions(array_plan.number("spacing"), unit);
    const bool vertical = plan.orientation == "VERTICAL";

    // Every bay's block of one side has the same outline and hole line.
    struct SideShape {
        Outline profile;
        HoleLine line;
    };
    // Slot 0 is the left heel and slot 1 the right; each is computed once for all bays.
    SideShape shapes[2];
    for (bool left : {true, false}) {
        SideShape& shape = shapes[left ? 0 : 1];
        shape.profile = block_profile(geometry, vertical, left);
        // Passes the outline's second point for a vertical block or its third for an angled one,
        // as hole_line expects.
        if (plan.holes_enabled)
            shape.line = hole_line(geometry, vertical, left, shape.profile[0], shape.profile[vertical ? 1 : 2]);
    }

    plan.blocks.reserve(bays.size() * 2);
    for (const Bay& bay : bays) {
        const char* location = bays::location_text(bay.location);
        const std::string index = std::to_string(bay.index);
        for (bool left : {true, false}) {
            const SideShape& shape = shapes[left ? 0 : 1];
            std::vector<HeelBlockHole> holes;
            // Only regular bays get vent holes; front and back blocks get none.
            if (plan.holes_enabled && bay.location == bays::BayLocation::Regular)
                holes = block_holes(shape.line, bay.y_min, bay.y_max, plan.hole_diameter, fractions);
            plan.blocks.push_back({block_name(side_text(left), location, index), side_text(left), location,
                                   bay.index, plan.orientation, shape.profile, bay.y_min, bay.y_max,
                                   std::move(holes)});
        }
    }
}

}  // namespace

// Reads the options and the unit first. A disabled plan returns before the array plan or the truss
// is read, though the orientation is still validated.
FinkHeelBlockPlan calculate_fink_heel_block_plan(const HostValue& geometry_value, const HostValue& array_plan_value,
                                                 const Parameters& parameters, const HostValue& unit_system,
                                                 const HostValue& plates_enabled, const HostValue& plate_thickness) {
    const bool advanced = upper_choice(parameters, "advanced_options", "NO") == "YES";
    // Both advanced_options and heel_block_option must be "YES", in any letter case.
    const bool enabled = advanced && upper_choice(parameters, "heel_block_option", "NO") == "YES";

    FinkHeelBlockPlan plan;
    plan.orientation = upper_choice(parameters, "heel_block_orientation", "VERTICAL");
    if (plan.orientation != "ANGLED" && plan.orientation != "VERTICAL")
        fail("Heel Block Orientation must be ANGLED or VERTICAL");

    plan.holes_enabled = upper_choice(parameters, "heel_block_holes", "YES") == "YES";
    // Sizes follow the unit in any letter case.
    const std::string unit = unit_system.upper_text();
    // The default is 2 in, or 50.8 when the unit is not "IMPERIAL".
    plan.hole_diameter = parameter_float(parameters, "heel_block_hole_diameter", fixed_inches(2.0, unit));
    if (!enabled) return plan;
    plan.enabled = true;

    LazyRecord array_plan(array_plan_value);
    const std::vector<Bay> bays = bay_specs(array_plan);
    // Every bay must be longer than kEpsilon before any truss geometry is read.
    for (const Bay& bay : bays)
        if (bay.y_max - bay.y_min <= kEpsilon) fail("The selected building length and spacing produce an invalid heel-block bay");

    LazyRecord geometry(geometry_value);
    const bool vertical = plan.orientation == "VERTICAL";
    // Only a vertical heel taller than 15 in (381 for metric) becomes a manufactured panel; an
    // angled heel always gets solid blocks.
    if (vertical && geometry.number("heel_height") > fixed_inches(15.0, unit)) {
        plan.manufactured_panels = true;
        // Panels carry no vent holes, so the returned plan reports holes as off.
        plan.holes_enabled = false;
        panel_branch(plan, geometry, bays, unit, plates_enabled, plate_thickness);
    } else {
        block_branch(plan, geometry, array_plan, bays, unit);
    }
    // One final pass turns any non-finite number from either branch into a single error.
    if (!finite_plan(plan)) fail("Heel-block geometry produced a non-finite value");
    return plan;
}

}  // namespace tarvok::heel
