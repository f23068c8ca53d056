#include "host_math.hpp"

#include <cmath>

#include "error.hpp"

namespace tarvok {
namespace {

// The norm of a vector of absolute values whose largest element is `max`:
// scaled to [0.5, 1), squared and summed without loss (each value split into
// two halves of 26 bits), the square root corrected once by the residual.
// Below the normal range the values are divided by `max` instead.
double vector_norm(int n, const double* vec, double max, bool found_nan) {
    constexpr double kSplit = 134217729.0;  // 2**27 + 1
    if (std::isinf(max)) return max;
    if (found_nan) return std::nan("");
    if (max == 0.0 || n <= 1) return max;

    double x, oldcsum, csum = 1.0, frac1 = 0.0, frac2 = 0.0, frac3 = 0.0;
    int max_e = 0;
    std::frexp(max, &max_e);
    if (max_e >= -1023) {
        const double scale = std::ldexp(1.0, -max_e);
        for (int i = 0; i < n; ++i) {
            x = vec[i] * scale;
            const double t = x * kSplit;
            const double hi = t - (t - x);
            const double lo = x - hi;
            x = hi * hi;
            oldcsum = csum;
            csum += x;
            frac1 += (oldcsum - csum) + x;
            x = 2.0 * hi * lo;
            oldcsum = csum;
            csum += x;
            frac2 += (oldcsum - csum) + x;
            frac3 += lo * lo;
        }
        const double h = std::sqrt(csum - 1.0 + (frac1 + frac2 + frac3));
        const double t = h * kSplit;
        const double hi = t - (t - h);
        const double lo = h - hi;
        x = -hi * hi;
        oldcsum = csum;
        csum += x;
        frac1 += (oldcsum - csum) + x;
        x = -2.0 * hi * lo;
        oldcsum = csum;
        csum += x;
        frac2 += (oldcsum - csum) + x;
        x = -lo * lo;
        oldcsum = csum;
        csum += x;
        frac3 += (oldcsum - csum) + x;
        x = csum - 1.0 + (frac1 + frac2 + frac3);
        return (h + x / (2.0 * h)) / scale;
    }
    // Subnormal largest value: ldexp(1.0, -max_e) would overflow.
    for (int i = 0; i < n; ++i) {
        x = vec[i] / max;
        x = x * x;
        oldcsum = csum;
        csum += x;
        frac1 += (oldcsum - csum) + x;
    }
    return max * std::sqrt(csum - 1.0 + frac1);
}

double checked_domain(double x, double (*fn)(double)) {
    if (std::isinf(x)) throw CoreError(kValueError, "math domain error");
    return fn(x);
}

}  // namespace

double host_hypot(double x, double y) {
    const double coordinates[2] = {std::fabs(x), std::fabs(y)};
    bool found_nan = false;
    double max = 0.0;
    for (double c : coordinates) {
        found_nan = found_nan || std::isnan(c);
        if (c > max) max = c;
    }
    return vector_norm(2, coordinates, max, found_nan);
}

double host_cos(double x) { return checked_domain(x, [](double v) { return std::cos(v); }); }
double host_sin(double x) { return checked_domain(x, [](double v) { return std::sin(v); }); }
double host_tan(double x) { return checked_domain(x, [](double v) { return std::tan(v); }); }

}  // namespace tarvok
