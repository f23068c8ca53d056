// The soffit plan: finish-fascia boards and soffit panels as planar prisms
// (a base polygon swept along one vector). Plain values; the bindings turn
// them into the host's immutable records.
//
// Coordinates: X across the span from the left bearing line, Y along the
// building from the front gable end, Z up; lengths in the parameter unit.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace tarvok::soffit {

using Point = std::array<double, 2>;  // (x, z) in the truss plane, or (x, y) in plan
using Vec3 = std::array<double, 3>;
using Outline = std::vector<Point>;

enum class Kind { FinishFascia, Soffit };

inline const char* kind_text(Kind kind) { return kind == Kind::FinishFascia ? "FINISH_FASCIA" : "SOFFIT"; }

// A base polygon (boundary order, no closing point) and its sweep.
struct Prism {
    std::vector<Vec3> base;
    Vec3 extrusion{};
};

// One piece of a plan. Its material is the plan's material of its kind.
struct SoffitSolid {
    const char* name = "";
    Kind kind = Kind::FinishFascia;
    Prism prism;
    const char* side = "";      // "LEFT", "RIGHT" or empty
    const char* location = "";  // "FRONT", "BACK" or empty
};

// The switches, type, materials and sizes a plan records (also when it is
// disabled).
struct SoffitSettings {
    bool finish_enabled = false;
    bool soffit_enabled = false;
    std::string soffit_type;
    std::string finish_material;
    std::string soffit_material;
    double ff_thk = 0.0;
    double ff_depth = 0.0;
    double soffit_thk = 0.0;
    double soffit_offset = 0.0;
    double soffit_ext = 0.0;
};

struct FinkSoffitPlan {
    bool enabled = false;
    bool deferred_for_roof_return = false;  // never set by this planner
    SoffitSettings settings;
    std::vector<SoffitSolid> solids;  // in building order, finish fascia first
};

// Where the rake board ends at one gable corner: a point on its upper edge
// line and one on its lower edge line, at the same height.
struct RakeEnd {
    Point top{};
    Point bottom{};
};

// The four corners in the order ("LEFT", "FRONT"), ("RIGHT", "FRONT"),
// ("LEFT", "BACK"), ("RIGHT", "BACK").
using RakeEnds = std::array<RakeEnd, 4>;
inline constexpr const char* kCornerSides[4] = {"LEFT", "RIGHT", "LEFT", "RIGHT"};
inline constexpr const char* kCornerLocations[4] = {"FRONT", "FRONT", "BACK", "BACK"};

// The outer fascia datums of both eaves under a return.
struct FasciaDatums {
    double fx2l = 0.0, fy2l = 0.0, fy3l = 0.0;
    double fx2r = 0.0, fy2r = 0.0, fy3r = 0.0;
};

}  // namespace tarvok::soffit
