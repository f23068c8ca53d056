// Eave and gable framing: the sub-fascia along both eaves, the rake boards at
// the gable ends and the gable outlookers under the gable overhangs. Every
// solid is an X/Z outline extruded along Y between two limits.
//
// The truss, the array plan, the roof envelope and the return plan are read
// by attribute, lazily, where a calculation first needs a field (LazyRecord
// keeps what was read for the rest of the call). A return plan is "enabled"
// when it is not none and getattr(plan, "enabled", False) is true.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../error.hpp"
#include "../fink/records.hpp"
#include "../host.hpp"
#include "../lazy_record.hpp"
#include "../readers/param_readers.hpp"

namespace tarvok::framing {

using fink::Point;
using Profile = std::vector<Point>;
// A profile that several solids may hold (the front and back boards of one
// station or rake edge).
using SharedProfile = std::shared_ptr<const Profile>;
inline SharedProfile shared(Profile profile) { return std::make_shared<const Profile>(std::move(profile)); }

inline constexpr double kEpsilon = 1e-09;
inline constexpr ErrorClass kFramingError{"eave_gable_framing_planner", "FinkEaveGableFramingError"};
// Stations of one outlooker row, at the most (the peak outlooker comes on top).
inline constexpr std::int64_t kMaxOutlookerStations = 10000;

[[noreturn]] inline void fail(const std::string& message) { throw CoreError(kFramingError, message); }

// ---- readers: the planner reader family with this module's texts ----
extern const readers::ReaderFamily kFramingReaders;
// parameters[key] as a finite float ("Missing or invalid Phase 3 parameter: "
// + key for a missing key or a failed conversion, the cause chained).
double read_float(const Parameters& parameters, std::string_view key);
// str(parameters.get(key, default)).upper() == "YES"; only YES or NO.
bool read_yes(const Parameters& parameters, std::string_view key, std::string_view default_text = "NO");
// read_float, then value <= 0.0 (< 0.0) fails as label + " must be greater
// than zero" (" cannot be negative").
double read_positive(const Parameters& parameters, std::string_view key, std::string_view label);
double read_nonnegative(const Parameters& parameters, std::string_view key, std::string_view label);

// ---- outlines ----
// Repeats of the previous kept point and an explicit closing point dropped,
// then counter-clockwise; fewer than three points or no area is degenerate.
Profile profile(Profile points);

// The last points of the first "TCL" and the first "TCR" of
// geometry.normal_members, as stored.
struct TopChordEaves {
    HostValuePtr left;
    HostValuePtr right;
};
TopChordEaves top_chord_eaves(const HostValue& geometry);

// The roof slope: geometry.phi, its sine, cosine and tangent (an infinite
// angle is the host's math domain error).
struct Slope {
    double phi = 0.0;
    double sin_phi = 0.0;
    double cos_phi = 0.0;
    double tan_phi = 0.0;
};
Slope read_slope(LazyRecord& geometry);

// True when the plan is not none and getattr(plan, "enabled", False) is true.
bool return_enabled(const HostValue& roof_return_plan);

// ---- solids and plan ----
struct FramingSolid {
    std::string name;
    const char* kind = "";
    SharedProfile profile;
    double y_min = 0.0;
    double y_max = 0.0;
    double grain_angle = 0.0;
    const char* side = "";
    const char* location = "";
    std::int64_t panel_index = 0;
    bool structural = false;
};

// A gable factor: the geometry's own object when taken from it, else the
// integer rounded + 1 (`rounded` an integral float of any size; the factor of
// a plan without outlookers has rounded = -1, so 0).
struct GableFactor {
    HostValuePtr stored;
    double rounded = -1.0;
    // index >= factor, by the host's comparison for a stored factor.
    bool reached_by(std::int64_t index) const;
};

struct OutlookerResult {
    double width = 0.0;
    double depth = 0.0;
    GableFactor left;
    GableFactor right;
    bool structural = false;
};

struct FramingPlan {
    bool advanced_enabled = false;
    bool sub_fascia_enabled = false;
    bool rake_board_enabled = false;
    bool outlooker_enabled = false;
    std::string fascia_type;
    OutlookerResult outlookers;  // its `structural` is the plan's structural_outlookers
    std::vector<FramingSolid> solids;
};

// "DROP", "BEVEL", "FLUSH" or "SQUARE".
bool is_fascia_type(std::string_view type);

// ---- components: each appends to `solids` only when it succeeds ----
// The validated sub-fascia type; "SUBFASCIA_LEFT", "SUBFASCIA_RIGHT".
std::string append_sub_fascia(std::vector<FramingSolid>& solids, LazyRecord& geometry, LazyRecord& array_plan,
                              const Parameters& parameters, const HostValue& roof_return_plan);
// The rake boards; `square_ends` is fascia_type == "SQUARE".
void append_rake_boards(std::vector<FramingSolid>& solids, LazyRecord& geometry, LazyRecord& array_plan,
                        const Parameters& parameters, bool square_ends, const HostValue& roof_return_plan);

// floor(value + 0.5) as an integral float; NaN and infinities fail as the
// host's int() of a float does (ValueError, OverflowError).
double kelvo_round_positive(double value);
// (width along the slope, depth square to it) of the outlooker lumber.
std::pair<double, double> outlooker_dimensions(const Parameters& parameters, std::string_view unit_system);

// The cross-section whose lower face is centred at x = `last_x` on the line
// `outd` below the top-chord top line (z at x = 0 of the left line:
// `outlook_y_offset`), on the left slope or mirrored about the middle of the
// span onto the right one (`span` is read for the right slope only).
Profile outlooker_profile(bool left, double last_x, const Slope& slope, double span, double outw, double outd,
                          double outlook_y_offset);

// The outlookers at both gables; `unit_system` is compared exactly with
// "IMPERIAL".
OutlookerResult append_outlookers(std::vector<FramingSolid>& solids, LazyRecord& geometry, LazyRecord& array_plan,
                                  const HostValue& roof_envelope, const Parameters& parameters,
                                  std::string_view unit_system, const HostValue& roof_return_plan);

// ---- entry ----
FramingPlan calculate_framing_plan(const HostValue& geometry, const HostValue& array_plan,
                                   const HostValue& roof_envelope, const Parameters& parameters,
                                   const HostValue& unit_system, const HostValue& roof_return_plan);

}  // namespace tarvok::framing
