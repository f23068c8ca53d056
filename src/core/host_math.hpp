// Mathematical functions with the host interpreter's own results and errors,
// where they differ from the C library's.
#pragma once

namespace tarvok {

// The host's math.hypot(x, y), bit for bit. The C library's hypot is not
// always correctly rounded and differs from it in the last bit now and then;
// results compared exactly (a batten count at its boundary) must not.
double host_hypot(double x, double y);

// The host's math.cos, math.sin and math.tan: an infinite argument raises
// the host's ValueError "math domain error"; NaN gives NaN.
double host_cos(double x);
double host_sin(double x);
double host_tan(double x);

}  // namespace tarvok
