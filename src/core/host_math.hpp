// Math functions whose results must agree to the last bit with the host's
// own math library where it does not simply call the C library.
#pragma once

namespace tarvok {

// math.hypot(x, y): the host scales, splits and sums the squares with
// compensation and corrects the square root, which rounds differently from
// the C library's hypot in a small share of cases.
double host_hypot(double x, double y);

// math.cos and math.sin: the C library's values, but an infinite argument
// is the host's ValueError ("math domain error") instead of a NaN.
double host_cos(double x);
double host_sin(double x);
// math.tan, with the same domain error.
double host_tan(double x);

}  // namespace tarvok
