// The post and fan datums as C++ callers (the connector-plate plans) see them:
// key counts, and failures raised as the solver's own error class.
#include <cmath>
#include <cstring>

#include "check.hpp"
#include "web/post_family.hpp"

using namespace tarvok;
using namespace tarvok::web;

namespace {

// span 240, scarf 12, 2x4 webs, 6/12 pitch, peak at mid-span, bottom chord top 3.5.
FinkGeometry worked() {
    FinkGeometry g;
    g.phi = std::atan(0.5);
    g.web_depth = 3.5;
    g.span = 240.0;
    g.scarf_total = 12.0;
    g.peak_x = 120.0;
    g.peak_y = 60.0;
    g.bottom_chord_top = 3.5;
    return g;
}

struct Case {
    DatumsFn datums;
    std::size_t keys;
    double vertical_web_peak_x;  // a peak station that stands the first checked web vertical
    const char* module;
    const char* error;
    const char* message;
};

void check_case(const Case& c) {
    CHECK(c.datums(worked()).size() == c.keys);
    FinkGeometry g = worked();
    g.peak_x = c.vertical_web_peak_x;
    bool raised = false;
    try {
        c.datums(g);
    } catch (const CoreError& e) {
        raised = true;
        CHECK(std::strcmp(e.error_class().module, c.module) == 0);
        CHECK(std::strcmp(e.error_class().name, c.error) == 0);
        CHECK(std::strcmp(e.what(), c.message) == 0);
        CHECK(!e.core_cause());
    }
    CHECK(raised);
}

}  // namespace

int main() {
    const Case cases[] = {
        {&queen_datums, 12, 67.75, "queen_truss_solver", "QueenCalculationError",
         "The selected dimensions produce an invalid Queen web run"},
        {&fan_datums, 28, 85.75, "fan_truss_solver", "FanCalculationError",
         "The selected dimensions produce an invalid Fan W1 run"},
        {&modqueen_datums, 36, 85.75, "modqueen_truss_solver", "ModQueenCalculationError",
         "The selected dimensions produce an invalid Mod Queen W2 run"},
        {&modfan_datums, 51, 94.75, "modfan_truss_solver", "ModFanCalculationError",
         "The selected dimensions produce an invalid Mod Fan W1 run"},
    };
    for (const Case& c : cases) check_case(c);
    TEST_MAIN_END();
}
