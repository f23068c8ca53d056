// The one road to a finished Fink truss: heel, heel solver, gable-end
// outlookers, soffit cut.
#include "fink.hpp"

namespace tarvok::fink {

// The heel plan only selects the solver; each solver reads the parameters again itself. The
// outlooker pass may replace the solver's geometry, and the soffit cut then runs on whichever
// geometry came out of that step.
FinkGeometry calculate_fink_upper(const Parameters& parameters, const std::string& unit_upper) {
    const FinkHeelPlan heel_plan = resolve_fink_heel_upper(parameters, unit_upper);
    FinkGeometry geometry;
    const std::string& heel_type = heel_plan.heel_type;
    if (heel_type == "STANDARD") {
        geometry = calculate_standard_fink(parameters, unit_upper);
    } else if (heel_type == "WEDGE") {
        geometry = calculate_wedge_fink(parameters, unit_upper);
    } else if (heel_type == "SLIDER_2X4" || heel_type == "SLIDER_2X6") {
        geometry = calculate_slider_fink(parameters, unit_upper);
    } else if (heel_type == "VERTICAL") {
        geometry = calculate_vertical_fink(parameters, unit_upper);
    } else {
        // Reached only for a heel_type that none of the five branches names; fail throws, so
        // geometry is never returned half-built.
        fail("Unsupported Fink heel type: " + heel_type);
    }
    if (auto outlooked = apply_structural_outlooker_gable_members(geometry, parameters, unit_upper))
        geometry = std::move(*outlooked);
    return apply_fink_soffit_cut(geometry, parameters);
}

FinkGeometry calculate_fink(const Parameters& parameters, const HostValue& unit_system) {
    // The unit value is upper-cased once here, and every step below gets that text.
    return calculate_fink_upper(parameters, unit_system.upper_text());
}

}  // namespace tarvok::fink
