// The gutter planner's readers and the section it hangs from each eave.
#include <cstring>
#include <string>

#include "gutter_plan.hpp"

namespace tarvok::gutter {

using namespace tarvok::readers;

// Reader settings used by every reader call in this file and in the run-limits file through the
// alias R. The prefixes and names decide how a missing, invalid or non-finite gutter parameter is
// reported.
constinit const ReaderFamily kGutterReaders{
    .module = "gutter_planner",
    .error_name = "FinkGutterError",
    .invalid_prefix = "Missing or invalid gutter parameter: ",
    .not_finite_prefix = "Gutter parameter is not finite: ",
    .degenerate = "Gutter profile is degenerate",
    .caught = kCatchKeyTypeValue | kCatchOverflow,
    .number_reader = NumberReader::Required,
    .option_reader = OptionReader::Flag,
    .outlines = OutlineHelpers::Closed,
    .add = AddHelper::None,
    .number_name = "_float",
};

namespace {

const ReaderFamily& R = kGutterReaders;

// Both the module and the name must match exactly, so a class with the same name from any module
// other than "builtins" does not count.
bool is_builtin(const ErrorClass& cls, const char* name) {
    return std::strcmp(cls.module, "builtins") == 0 && std::strcmp(cls.name, name) == 0;
}

// A value error or an overflow of the section solver, ours or the host's.
bool solver_value_failure(const CoreError& e) {
    // Host errors are tested by kind and core errors by class, so a failure from either source
    // takes the same path through solved.
    if (e.is_host()) return e.host_kind() == HostErrorKind::Value || e.host_kind() == HostErrorKind::Overflow;
    return is_builtin(e.error_class(), "ValueError") || is_builtin(e.error_class(), "OverflowError");
}

// Runs the solver. A value or overflow failure is rethrown as the planner's error class with
// kNonFinitePlan, and the original is kept as the cause. The bare throw passes any other error on
// unchanged.
template <class Solve>
GutterSection solved(Solve&& solve) {
    try {
        return solve();
    } catch (const CoreError& e) {
        if (!solver_value_failure(e)) throw;
        throw CoreError(R.error_class(), kNonFinitePlan, e);
    }
}

// The solver's outline (x across from the back, y up from the bottom) with
// the top of its back moved onto the anchor, mirrored on the left eave.
PlanLine hang(const Outline& outline, double depth, bool left, double anchor_x, double anchor_z) {
    // Mirroring changes only x. With depth 5 and anchor (10, 0), the outline point (2, 5) lands at
    // (12, 0) on the right eave and at (8, 0) on the left, so the back's top (0, depth) always
    // lands on the anchor.
    const double sign = left ? -1.0 : 1.0;
    PlanLine placed;
    placed.reserve(outline.size());
    for (const Point& p : outline) placed.push_back({anchor_x + sign * p.x, anchor_z + p.y - depth});
    return closed_profile(R, std::move(placed));
}

// This is the height of the back wall in the solver's outline. U6 stands R+A tall, from the bowl
// radius plus its wall, and every other style stands C tall.
double section_depth(GutterStyle style, const GutterLetters& values) {
    return style == GutterStyle::U6 ? values.r + values.a : values.c;
}

}  // namespace

// Any token that is not K5, U6 or D5, "E7" included, falls through to the E7 letters.
std::string_view planner_letters(std::string_view style) {
    for (GutterStyle s : {GutterStyle::K5, GutterStyle::U6, GutterStyle::D5})
        if (style == style_token(s)) return style_letters(s);
    return style_letters(GutterStyle::E7);
}

// Does the same lookup as the text overload, comparing the host value with equals_text.
std::string_view planner_letters(const HostValue& style) {
    for (GutterStyle s : {GutterStyle::K5, GutterStyle::U6, GutterStyle::D5})
        if (style.equals_text(style_token(s))) return style_letters(s);
    return style_letters(GutterStyle::E7);
}

// Builds one key per letter, such as "gutter_k5_a" from style_lower "k5" and letter 'a'. Each
// value must be present and positive, and a failure is reported under that key.
GutterLetters active_profile_values(const Parameters& parameters, std::string_view letters,
                                    std::string_view style_lower) {
    std::string key = "gutter_";
    key += style_lower;
    key += '_';
    const std::size_t prefix = key.size();
    GutterLetters values;
    for (char letter : letters) {
        // Cutting the key back to the prefix removes the previous letter, so each key carries
        // exactly one letter.
        key.resize(prefix);
        key += letter;
        values[letter] = positive(R, required_float(R, parameters, key), key);
    }
    return values;
}

// The first value equals the section depth used for hanging. For E7, b = 6 and e = 1 give a width
// of 5, which is the floor from (0,0) to the bevel foot (b-e, 0).
std::pair<double, double> profile_dimensions(GutterStyle style, const GutterLetters& v) {
    switch (style) {
        case GutterStyle::K5: return {v.c, v.b};
        case GutterStyle::U6: return {v.r + v.a, v.r * 2.0};
        case GutterStyle::D5: return {v.c, v.a * 2.0 + v.b};
        // E7 leaves the switch here and shares the final return with any value the switch does not
        // list.
        case GutterStyle::E7: break;
    }
    return {v.c, v.b - v.e};
}

// Each letter is read into a local before the next one, so the host reads happen in a fixed order
// and the first failing read is the one reported. U6 reads r twice.
std::pair<double, double> profile_dimensions(const HostValue& style, const HostValue& values) {
    auto letter = [&](std::string_view name) { return values.item(name)->to_float(); };
    if (style.equals_text("K5")) {
        const double c = letter("c");
        return {c, letter("b")};
    }
    if (style.equals_text("U6")) {
        const double r = letter("r");
        const double depth = r + letter("a");
        return {depth, letter("r") * 2.0};
    }
    // C is read before the D5 test because both D5 and the E7 fallback need it.
    const double c = letter("c");
    if (style.equals_text("D5")) {
        const double a = letter("a");
        return {c, a * 2.0 + letter("b")};
    }
    const double b = letter("b");
    return {c, b - letter("e")};
}

// Solver value and overflow failures reach the caller already rewrapped by solved, and hang then
// runs only on a finished section.
PlanLine gutter_profile(GutterStyle style, const GutterLetters& values, bool left, double anchor_x, double anchor_z) {
    const GutterSection section = solved([&] { return solve_gutter_profile(style, values); });
    return hang(section.outline, section_depth(style, values), left, anchor_x, anchor_z);
}

std::array<PlanLine, 2> gutter_profiles(GutterStyle style, const GutterLetters& values, PlanPoint left_anchor,
                                        PlanPoint right_anchor) {
    // The solver draws the same section for both eaves.
    const GutterSection section = solved([&] { return solve_gutter_profile(style, values); });
    // One solve and one depth serve both eaves. Building the left outline into a local fixes the
    // order of the two hang calls.
    const double depth = section_depth(style, values);
    PlanLine left = hang(section.outline, depth, true, left_anchor[0], left_anchor[1]);
    return {std::move(left), hang(section.outline, depth, false, right_anchor[0], right_anchor[1])};
}

// The values in values_copy feed the solver, and values supplies the depth. The depth reads happen
// only after the solve succeeds: r then a for U6, and c for the others.
PlanLine gutter_profile(const HostValue& style, const HostValue& values_copy, const HostValue& values, bool left,
                        double anchor_x, double anchor_z) {
    const GutterSection section = solved([&] { return solve_gutter_profile(style, values_copy); });
    double depth = 0.0;
    if (style.equals_text("U6")) {
        const double r = values.item("r")->to_float();
        depth = r + values.item("a")->to_float();
    } else {
        depth = values.item("c")->to_float();
    }
    return hang(section.outline, depth, left, anchor_x, anchor_z);
}

}  // namespace tarvok::gutter
