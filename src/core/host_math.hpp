// Mathematical functions whose results must equal the host's own to the last
// bit where the C library's differ.
#pragma once

namespace tarvok {

// sqrt(x*x + y*y) as the host's math.hypot computes it: from exact squares
// summed with compensation, then a square root with one differential
// correction, so the result is (practically always) correctly rounded. The
// C library's hypot may differ from it in the last bit.
double host_hypot(double x, double y);

}  // namespace tarvok
