// The solids of a return that come as a FRONT instance at the front gable end
// and, unless the array builds only the front gable ("FRONT"), a BACK
// instance at the back one: hip rafters, fascia boards along the gable end and
// return common rafters. Each appender adds to the caller's list as each
// solid is made.
#pragma once

#include <string>

#include "../host.hpp"
#include "views.hpp"
#include "records.hpp"

namespace tarvok::roof_return {

// Profile of a hip rafter along the hip: four (h, v) pairs, top of the start,
// bottom of the start, bottom of the end, top of the end.
struct HipProfile {
    double h1, h2, h3, h4;
    double v1, v2, v3, v4;
};

// The corner hip between the return roof and the main roof. `side` is
// upper-cased; anything but "LEFT" is a right rafter.
void append_hip_rafter1(Solids& solids, const std::string& side, const TrussView& geometry,
                        const RecordView& array_plan, double zeta, const HipProfile& profile,
                        const Vec3& translation_front, const Vec3& translation_back);

// The 45-degree hip that closes a hip return at its inner end; `h2y` are the
// four heights of its profile.
void append_hip_rafter2(Solids& solids, const std::string& side, const TrussView& geometry,
                        const RecordView& array_plan, double return_extension, double return_length,
                        const std::array<double, 4>& h2y);

// One solid at the front gable end and, with a back gable end, the caller's
// back outline and extrusion. Names are "<name>_<side>_FRONT" / "_BACK";
// `side` keeps its case.
void append_front_back_axis_solid(Solids& solids, const std::string& name, const std::string& kind,
                                  const Polygon& profile_front, const Vec3& front_extrusion,
                                  const Polygon& profile_back, const Vec3& back_extrusion,
                                  const RecordView& array_plan, const std::string& side,
                                  const std::string& collection_role);

// Side outline of a return common rafter in the plane x = xvalue, from the
// outer edge of the front return to y = -ply: outer top, outer bottom, inner
// bottom, inner top.
Polygon common_rafter_base(double xvalue, const TrussView& geometry, double return_extension, double phi3,
                           double ry1);

// A common rafter shifted by dx along x at the front and its mirror image
// about y = array_length / 2 - ply at the back. `side` is upper-cased.
void append_common_rafter_instance(Solids& solids, const std::string& name, const Polygon& base,
                                   const std::string& side, const RecordView& array_plan,
                                   const TrussView& geometry, double dx = 0.0);

// ASCII upper case, as the host upper-cases the side texts of the appenders.
std::string upper(std::string text);

}  // namespace tarvok::roof_return
