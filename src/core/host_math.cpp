/*
 * Reproduces the host's hypot, cos, sin and tan. hypot works on absolute values and settles
 * infinities and NaNs first. It then scales the larger magnitude into [0.5, 1), sums exact split
 * squares with compensation and corrects the root. Magnitudes too small to scale are divided by
 * the largest instead. The trig functions raise a ValueError-class error for an infinite argument
 * and otherwise return the C library's value.
 */
#include "host_math.hpp"

#include <cmath>

#include "error.hpp"

namespace tarvok {

double host_hypot(double x, double y) {
    const double vec[2] = {std::fabs(x), std::fabs(y)};
    // Infinity wins over NaN, so hypot(inf, nan) is inf.
    if (std::isinf(vec[0]) || std::isinf(vec[1])) return INFINITY;
    if (std::isnan(vec[0]) || std::isnan(vec[1])) return NAN;
    const double max = vec[0] < vec[1] ? vec[1] : vec[0];
    if (max == 0.0) return max;

    // Veltkamp-Dekker split for exact squares, compensated (Neumaier) sums
    // in three accumulators, then one differential correction of the root.
    constexpr double kSplit = 134217729.0;  // 2**27 + 1
    // csum starts at 1.0, which each root subtracts again; add keeps the rounding error of each
    // addition in the frac it is given.
    double csum = 1.0, frac1 = 0.0, frac2 = 0.0, frac3 = 0.0;
    auto add = [&csum](double term, double& frac) {
        const double old = csum;
        csum += term;
        frac += (old - csum) + term;
    };
    int max_e = 0;
    std::frexp(max, &max_e);
    if (max_e >= -1023) {
        // Below that exponent 2**-max_e would overflow. Example: hypot(3, 4) has max_e 3 and scale
        // 1/8; the squares 0.140625 + 0.25 give root 0.625 and the result 5.
        const double scale = std::ldexp(1.0, -max_e);
        for (double v : vec) {
            const double s = v * scale;
            const double t = s * kSplit;
            const double hi = t - (t - s);
            const double lo = s - hi;
            add(hi * hi, frac1);
            add(2.0 * hi * lo, frac2);
            frac3 += lo * lo;
        }
        const double h = std::sqrt(csum - 1.0 + (frac1 + frac2 + frac3));
        const double t = h * kSplit;
        const double hi = t - (t - h);
        const double lo = h - hi;
        add(-hi * hi, frac1);
        add(-2.0 * hi * lo, frac2);
        add(-lo * lo, frac3);
        const double correction = csum - 1.0 + (frac1 + frac2 + frac3);
        return (h + correction / (2.0 * h)) / scale;
    }
    // Subnormal magnitudes: divide by the largest instead of scaling.
    for (double v : vec) {
        const double s = v / max;
        add(s * s, frac1);
    }
    return max * std::sqrt(csum - 1.0 + frac1);
}

double host_cos(double x) {
    if (std::isinf(x)) throw CoreError(kValueError, "math domain error");
    return std::cos(x);
}

double host_sin(double x) {
    if (std::isinf(x)) throw CoreError(kValueError, "math domain error");
    return std::sin(x);
}

double host_tan(double x) {
    if (std::isinf(x)) throw CoreError(kValueError, "math domain error");
    return std::tan(x);
}

}  // namespace tarvok
