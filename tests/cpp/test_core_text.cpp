// Number texts and conversions that the host's own messages depend on.
#include <cmath>
#include <limits>

#include "check.hpp"
#include "fink/fink.hpp"
#include "plain_host.hpp"
#include "text.hpp"

using namespace tarvok;

int main() {
    // Integral values keep a trailing .0. Exponent form starts at 1e16, and below 0.0001, as the
    // 1e-05 case shows.
    CHECK(repr_float(0.1) == "0.1");
    CHECK(repr_float(1e-09) == "1e-09");
    CHECK(repr_float(240.0) == "240.0");
    CHECK(repr_float(-2.5) == "-2.5");
    CHECK(repr_float(1e16) == "1e+16");
    CHECK(repr_float(123456789012345.6) == "123456789012345.6");
    CHECK(repr_float(0.0001) == "0.0001");
    CHECK(repr_float(0.00001) == "1e-05");
    CHECK(repr_float(std::numeric_limits<double>::infinity()) == "inf");
    // Rounds to the given number of decimals: 4.163118960624632 at 4 places gives 4.1631.
    CHECK(fixed_text(4.163118960624632, 4) == "4.1631");
    CHECK(fixed_text(105.74332, 4) == "105.7433");

    // Ties go toward positive infinity, so -2.5 gives -2, not -3.
    CHECK(round_half_up(2.5) == 3);
    CHECK(round_half_up(-2.5) == -2);
    CHECK(round_half_up(0.49) == 0);
    // NaN and values beyond the integer range throw a CoreError instead of converting.
    CHECK_THROWS_MSG(floor_to_int(std::nan("")), "cannot convert float NaN to integer");
    CHECK_THROWS_MSG(floor_to_int(1e300), "integer result is too large");

    // The plain parameters behave as the host mapping does for the core.
    PlainParameters p{{"span", " 7.5 "}, {"pitch_x_12", 6}};
    // Surrounding spaces in text values are trimmed, and the integer 6 is read as 6.0.
    CHECK(fink::required_float(p, "span") == 7.5);
    CHECK(fink::required_float(p, "pitch_x_12") == 6.0);
    CHECK_THROWS_MSG(fink::required_float(p, "web_depth"), "Missing or invalid Common Truss parameter: web_depth");
    // A value that is present but not finite gets a message distinct from the missing case.
    p.set("web_depth", "nan");
    CHECK_THROWS_MSG(fink::required_float(p, "web_depth"), "Common Truss parameter is not finite: web_depth");
    TEST_MAIN_END();
}
