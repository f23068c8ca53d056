#include "host_math.hpp"

#include <cfloat>
#include <cmath>
#include <initializer_list>

namespace tarvok {

namespace {

// A value held as an unevaluated sum hi + lo.
struct Split {
    double hi;
    double lo;
};

// a + b with its rounding error; needs |a| >= |b|.
Split fast_sum(double a, double b) {
    const double x = a + b;
    return {x, (a - x) + b};
}

// x * y with its rounding error (exact through the fused multiply-add).
Split exact_product(double x, double y) {
    const double z = x * y;
    return {z, std::fma(x, y, -z)};
}

// The Euclidean norm of two non-negative finite values, `largest` the larger.
double norm(double a, double b, double largest) {
    if (largest == 0.0) return largest;
    int exponent = 0;
    std::frexp(largest, &exponent);
    if (exponent < -1023) return DBL_MIN * norm(a / DBL_MIN, b / DBL_MIN, largest / DBL_MIN);
    // Scaled into [0.5, 1): the running sum starts at 1.0 so that it always
    // outweighs the next square, and the 1.0 comes off again at the end.
    const double scale = std::ldexp(1.0, -exponent);
    double sum = 1.0, product_errors = 0.0, sum_errors = 0.0;
    for (double v : {a, b}) {
        v *= scale;
        const Split square = exact_product(v, v);
        const Split added = fast_sum(sum, square.hi);
        sum = added.hi;
        product_errors += square.lo;
        sum_errors += added.lo;
    }
    double h = std::sqrt(sum - 1.0 + (product_errors + sum_errors));
    const Split square = exact_product(-h, h);
    const Split added = fast_sum(sum, square.hi);
    sum = added.hi;
    product_errors += square.lo;
    sum_errors += added.lo;
    const double residual = sum - 1.0 + (product_errors + sum_errors);
    h += residual / (2.0 * h);
    return h / scale;
}

}  // namespace

double host_hypot(double x, double y) {
    const double a = std::fabs(x);
    const double b = std::fabs(y);
    if (std::isinf(a) || std::isinf(b)) return INFINITY;
    if (std::isnan(a) || std::isnan(b)) return NAN;
    return norm(a, b, a > b ? a : b);
}

}  // namespace tarvok
