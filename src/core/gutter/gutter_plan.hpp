// The gutter plan: two eave gutters hung from the finish-fascia line, straight
// along the building or wrapped round the roof returns, and four downspouts
// routed from the gutter outlets down the walls.
//
// Inputs are duck-typed host objects read by attribute where the plan first
// needs a value (a switched-off plan reads none of them); the parameters are
// read in the plan's own order, each reader of the gutter family
// (`kGutterReaders`) failing with FinkGutterError. Points are (x, z) in the
// truss plane, or (x, y) in plan for a wrap path.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../host.hpp"
#include "../lazy_record.hpp"
#include "../readers/param_readers.hpp"
#include "gutter_section.hpp"

namespace tarvok::gutter {

extern const readers::ReaderFamily kGutterReaders;

using PlanPoint = readers::Point;
using PlanLine = std::vector<PlanPoint>;

inline constexpr const char* kNonFinitePlan = "Gutter plan produced a non-finite value";
inline constexpr std::int64_t kElbowSegments = 12;

struct GutterSolid {
    const char* name = "";  // "LEFT_GUTTER", "RIGHT_GUTTER"
    const char* side = "";  // "LEFT", "RIGHT"
    PlanLine profile;       // counter-clockwise, the first point not repeated
    double y_min = 0.0;
    double y_max = 0.0;
    double anchor_x = 0.0;
    PlanLine path_xy;  // empty for a straight run
};

struct DownspoutSolid {
    const char* name = "";  // "DSP_LEFT_FRONT", ...
    const char* side = "";
    const char* end = "";           // "FRONT", "BACK"
    std::size_t centerline = 0;     // index into FinkGutterPlan::centerlines
    double y_center = 0.0;
};

struct FinkGutterPlan {
    bool enabled = false;
    GutterStyle style = GutterStyle::K5;
    std::string material_id;
    double gutter_extension = 0.0;
    double vertical_offset = 0.0;
    std::vector<GutterSolid> gutters;
    // Shared by every downspout of the plan.
    const char* section_type = "";  // "RECTANGLE", "ROUND"
    double section_depth = 0.0;
    double section_width = 0.0;
    double diameter = 0.0;
    std::vector<PlanLine> centerlines;  // the left side's, then the right side's
    std::vector<DownspoutSolid> downspouts;
};

// ---- readers and section placement ----

// A size given in inches in the parameter unit: unchanged, or times 25.4.
inline double inch(double value, bool imperial) { return imperial ? value : value * 25.4; }

// The letters the planner reads for a style text: those of "K5", "U6" and
// "D5", and E7's for any other text.
std::string_view planner_letters(std::string_view style);
std::string_view planner_letters(const HostValue& style);

// "gutter_<style_lower>_<letter>" for each letter in order, each required and
// greater than zero (the key is its own label).
GutterLetters active_profile_values(const Parameters& parameters, std::string_view letters,
                                    std::string_view style_lower);

// (depth, width) of a style; unknown styles as E7.
std::pair<double, double> profile_dimensions(GutterStyle style, const GutterLetters& values);
// The same with the host's lookups (`values[letter]`, float()) and its
// comparison of `style` with the tokens.
std::pair<double, double> profile_dimensions(const HostValue& style, const HostValue& values);

// The section of the style hung from (anchor_x, anchor_z): the top of its back
// on the anchor, opening away from the building, counter-clockwise. A value
// error or overflow of the section solver becomes FinkGutterError
// (kNonFinitePlan) with that failure as its cause.
PlanLine gutter_profile(GutterStyle style, const GutterLetters& values, bool left, double anchor_x, double anchor_z);
// Both eaves' sections from one solution: the left one, then the right one.
std::array<PlanLine, 2> gutter_profiles(GutterStyle style, const GutterLetters& values, PlanPoint left_anchor,
                                        PlanPoint right_anchor);
// The same from host values: the solver is given `values_copy`, the depth is
// read from `values`.
PlanLine gutter_profile(const HostValue& style, const HostValue& values_copy, const HostValue& values, bool left,
                        double anchor_x, double anchor_z);

// ---- run limits and anchors ----

// The Y range of a straight run: the building from -ply to array_length - ply
// with each end's allowance and the gutter extension.
std::pair<double, double> longitudinal_limits(LazyRecord& geometry, LazyRecord& array_plan,
                                              const Parameters& parameters, double gutter_extension);

// Whether the finish fascia stands on the eave: its option, then the
// sub-fascia's, then the rake board's, each read only while the ones before
// are on.
bool finish_fascia_present(const Parameters& parameters);

// The top of the gutter's back on one eave (`eave` unpacked into x, z).
PlanPoint finish_fascia_anchor(bool left, const HostValue& eave, LazyRecord& geometry, const Parameters& parameters,
                               double vertical_offset);
// The point the downspouts of one eave are routed from.
PlanPoint downspout_reference_anchor(bool left, const HostValue& eave, const Parameters& parameters,
                                     double vertical_offset);

// ---- downspout routing ----

// segments + 1 points from start_angle to end_angle, both included, angles
// turning from +x towards -z: (cx + r cos a, cz - r sin a). `segments`
// outside [1, 100000] fails with FinkGutterError.
PlanLine sample_arc(PlanPoint center, double radius, double start_angle, double end_angle,
                    std::int64_t segments = kElbowSegments);
// With the host's comparisons and conversions; `segments` null: the default.
PlanLine sample_arc(const HostValue& center, const HostValue& radius, const HostValue& start_angle,
                    const HostValue& end_angle, const HostValue* segments);

// The parts concatenated; a part whose first point lies within 1e-07 of the
// last point so far loses that first point. Empty parts are skipped.
PlanLine join_path(std::initializer_list<const PlanLine*> parts);
// The caller's own point objects, joined the same way.
std::vector<HostValuePtr> join_path(const HostValue& parts);

struct DownspoutRoute {
    bool raised_outlet = false;  // styles "U6" and "D5" start 1 inch above the gutter bottom
    double gutter_depth = 0.0;
    double gutter_width = 0.0;
    double section_depth = 0.0;
    double downspout_length = 0.0;
    bool imperial = true;
    double vertical_offset = 0.0;
};

// The centre line of one side's downspouts, outlet to foot: 28 points.
PlanLine downspout_path(bool left, LazyRecord& geometry, const HostValue& eave, const Parameters& parameters,
                        const DownspoutRoute& route);

// ---- the plan ----

// `roof_return_plan` may be none (the host's None) when returns are off.
FinkGutterPlan calculate_fink_gutter_plan(const HostValue& geometry, const HostValue& array_plan,
                                          const HostValue& roof_envelope, const Parameters& parameters,
                                          const HostValue& unit_system, const HostValue& roof_return_plan);

}  // namespace tarvok::gutter
