// The records of the roof-return planner: one planar prism solid (a base
// polygon in 3D extruded by an explicit vector) and the return plan. Plain
// values; the bindings turn them into the host's immutable records.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "../error.hpp"

namespace tarvok::roof_return {

inline constexpr double kEpsilon = 1e-09;
// The square root of two as the 45-degree hip terms use it: this literal,
// not the exact root.
inline constexpr double kSqrt2 = 1.41421356237;
inline constexpr ErrorClass kReturnError{"roof_return_planner", "FinkRoofReturnError"};

using Vec3 = std::array<double, 3>;  // a point (x, y, z) or a vector
using Vec2 = std::array<double, 2>;  // a plan origin (x, y)
using Polygon = std::vector<Vec3>;

inline constexpr const char* kReturnSource = "TARVOK_RETURN_SOLIDS";
inline constexpr const char* kShapedSource = "TARVOK_SHAPED_LAYERS";

// Everything of a solid beyond name, kind, base and extrusion.
struct SolidTags {
    std::string side;
    std::string location;
    std::string collection_role;
    std::string material_id;
    double support_offset = 0.0;
    std::string source = kReturnSource;
};

struct PrismSolid {
    std::string name;
    std::string kind;
    Polygon base;
    Vec3 extrusion{};
    std::string side;
    std::string location;
    std::string collection_role;
    std::string material_id;
    double support_offset = 0.0;
    std::string source;
    bool operator==(const PrismSolid&) const = default;
};

using Solids = std::vector<PrismSolid>;

// The seven sub-fascia datums of a return.
struct FasciaDatums {
    std::string fascia_type;
    double width = 0.0;
    double depth = 0.0;
    double fy1l = 0.0;
    double fy2l = 0.0;
    double fy1r = 0.0;
    double fy2r = 0.0;
};

// The hip-cut values of a return whose pitch differs from the main pitch;
// all 0.0 otherwise.
struct HipCut {
    double tcy4mod = 0.0;
    double tcy4rmod = 0.0;
    double returnext2mod = 0.0;
    double abar = 0.0;
    double hipoffsetx = 0.0;
    double bbar = 0.0;
    double ebar = 0.0;
    double fbar = 0.0;
};

// The return quantities the framing and layer builders work from, as the
// plan derives them; each builder reads the ones it needs.
struct ReturnInputs {
    std::string return_type;  // "HIP" or "FULL"
    double phi3 = 0.0;
    double phihip2 = 0.0;
    double phihip = 0.0;
    double zeta = 0.0;
    double return_extension = 0.0;
    double return_length = 0.0;
    double returnext2 = 0.0;
    double returnexthip = 0.0;
    HipCut cut;
    FasciaDatums fascia;
    double ry4l = 0.0;  // the return's top edge at the gable plane
    double ry4r = 0.0;
};

struct ReturnPlan {
    bool enabled = false;
    std::string return_type = "NONE";
    double pitch = 0.0;
    double phi3 = 0.0;
    double phihip2 = 0.0;
    double extension = 0.0;
    double length = 0.0;
    double minimum_length = 0.0;
    double returnext2 = 0.0;
    double returnexthip = 0.0;
    double phihip = 0.0;
    double zeta = 0.0;
    HipCut cut;
    FasciaDatums fascia;
    double left_common_x = 0.0;
    double right_common_x = 0.0;
    double full_spacing_source_length = 0.0;
    double full_actual_boundary_span = 0.0;
    bool main_roof_requires_shaping = false;
    Solids framing_solids;
    Solids return_sheathing_solids;
    Solids main_sheathing_solids;
    Solids return_cladding_solids;
    Solids main_cladding_solids;
};

[[noreturn]] inline void fail(const std::string& message) { throw CoreError(kReturnError, message); }

}  // namespace tarvok::roof_return
