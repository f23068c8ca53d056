#include "outline_crossing.hpp"

namespace tarvok::web {
namespace {

// Both values non-zero and of opposite signs (a NaN never is).
bool opposite(double a, double b) { return (a > 0.0 && b < 0.0) || (a < 0.0 && b > 0.0); }

}  // namespace

double orientation(const fink::Point& p, const fink::Point& q, const fink::Point& r) {
    return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]);
}

bool segments_cross(const fink::Point& a, const fink::Point& b, const fink::Point& c, const fink::Point& d) {
    return opposite(orientation(a, b, c), orientation(a, b, d)) && opposite(orientation(c, d, a), orientation(c, d, b));
}

bool outline_crosses_itself(const std::vector<fink::Point>& outline) {
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        const fink::Point& a = outline[i];
        const fink::Point& b = outline[(i + 1) % n];
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // the two edges that meet at P0
            if (segments_cross(a, b, outline[j], outline[(j + 1) % n])) return true;
        }
    }
    return false;
}

}  // namespace tarvok::web
