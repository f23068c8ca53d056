// Pieces shared by the post and fan layouts and heel members.
#pragma once

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "web_solver.hpp"

namespace tarvok::web {

// Too small to divide by (NaN included).
inline bool near_zero(double value) { return !(std::fabs(value) > fink::kEpsilon); }

// "The selected dimensions produce an invalid <type word> <what>"
std::string invalid_dimensions(const WebDescriptor& desc, std::string_view what);

// The geometry values every layout starts from.
struct LayoutFrame {
    explicit LayoutFrame(const FinkGeometry& geometry);
    double phi;
    double tan_phi;
    double web_half;
    double span;
    double scarf;
    double peak_x;
    double peak_y;
    double bottom_z;
};

// The sine of the angle between a diagonal and the top chord's underside, as
// each layout writes it.
enum class ChordJoint {
    SinPhiPlusTheta,   // sin(phi + theta)
    SinThetaMinusPhi,  // sin(theta - phi)
    CosComplement,     // cos(pi * 0.5 - theta - phi)
};

struct WebAngle {
    double theta;
    double sin;
    double cos;
    double joint;
};

// A diagonal's angle atan(rise / run) and the values its corners divide by. A
// run within the tolerance fails with `run_what` before the angle is taken; a
// sine, cosine or joint value within it fails with `web_what`.
WebAngle web_angle(const WebDescriptor& desc, double rise, double run, double phi, ChordJoint joint,
                   std::string_view run_what, std::string_view web_what);

// A right-hand outline: its left twin's points in the same order, x -> span - x.
std::vector<Point> mirrored_points(double span, const std::vector<Point>& points);

// Reads the values of a datums mapping whose keys are asked for roughly in
// their insertion order: each search starts where the previous one ended.
class DatumsReader {
public:
    explicit DatumsReader(const Datums& datums) : entries_(datums.entries()) {}
    double operator()(std::string_view key);

private:
    const std::vector<Datums::Entry>& entries_;
    std::size_t next_ = 0;
};

// `datums` unchanged when every value is finite; otherwise (dimensions so
// large or so broken that a corner overflows) the type's error.
Datums finite_datums(const WebDescriptor& desc, Datums datums);

}  // namespace tarvok::web
