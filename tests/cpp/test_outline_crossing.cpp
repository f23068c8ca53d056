// The self-crossing test of a member outline: proper crossings only; touching,
// collinear and adjacent edges never count.
#include <cmath>
#include <vector>

#include "check.hpp"
#include "web/outline_crossing.hpp"

using tarvok::fink::Point;
using tarvok::web::outline_crosses_itself;
using tarvok::web::segments_cross;

int main() {
    // A bow tie crosses itself; the same four points in order do not.
    CHECK(outline_crosses_itself({{0, 0}, {2, 2}, {2, 0}, {0, 2}}));
    CHECK(!outline_crosses_itself({{0, 0}, {2, 0}, {2, 2}, {0, 2}}));

    // The folded Quad Fink web: its third edge passes through the closing edge.
    CHECK(outline_crosses_itself(
        {{34.833, 5.25}, {32.016, 5.25}, {29.865, 14.932}, {34.935, 17.468}, {34.833, 17.927}}));

    // A triangle and shorter outlines have no pair to test.
    CHECK(!outline_crosses_itself({{0, 0}, {1, 0}, {0, 1}}));
    CHECK(!outline_crosses_itself({{0, 0}, {1, 1}}));
    CHECK(!outline_crosses_itself({}));

    // A vertex touching a non-adjacent edge, and overlapping collinear edges, do not count.
    CHECK(!outline_crosses_itself({{0, 0}, {4, 0}, {4, 2}, {2, 0}, {0, 2}}));
    CHECK(!segments_cross({0, 0}, {4, 0}, {2, 0}, {6, 0}));
    CHECK(!segments_cross({0, 0}, {4, 0}, {4, 0}, {4, 3}));
    CHECK(segments_cross({0, 0}, {4, 0}, {2, -1}, {2, 1}));

    // A NaN coordinate never makes a crossing.
    CHECK(!outline_crosses_itself({{0, 0}, {2, 2}, {2, 0}, {std::nan(""), 2}}));
    TEST_MAIN_END();
}
