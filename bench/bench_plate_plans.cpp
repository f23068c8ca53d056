// Median time of one per-type plate plan in the core alone, on the real truss
// of its web solver (the 240 in truss; the geometry a plain record read by
// attribute like the host's). Compare with bench_plate_plans.py, which times
// the same calls through Python.
#include <cstdio>

#include "fink/plain_records.hpp"
#include "heel_cases.hpp"
#include "median_timer.hpp"
#include "plates/plate_plan.hpp"

int main() {
    using namespace tarvok;
    struct Case {
        const plates::PlatePlanDescriptor* plan;
        const char* heel;
        double heel_height;  // 0: the standard heel
    };
    const Case cases[] = {
        {&plates::kPentaHowePlates, "STANDARD", 0.0},
        {&plates::kPentaHowePlates, "SLIDER_2X4", 8.0},
        {&plates::kModFanPlates, "STANDARD", 0.0},
        {&plates::kModFanPlates, "VERTICAL", 12.0},
        {&plates::kQuadFinkPlates, "STANDARD", 0.0},
        {&plates::kQuadFinkPlates, "VERTICAL", 12.0},
    };
    const auto unit = make_plain_value("IMPERIAL");
    const PlainParameters on{{"plates_option", "ON"}};
    for (const Case& c : cases) {
        auto p = tarvok_bench::base_parameters();
        if (c.heel_height > 0.0) {
            p.set("raised_heel", "YES");
            p.set("heel_height", c.heel_height);
        }
        const web::WebDescriptor& solver = *c.plan->web;
        const auto geometry =
            make_plain_value(fink::plain_geometry(web::calculate_web(solver, p, solver.token, "IMPERIAL")));
        const double us = tarvok_bench::median_us([&] {
            const plates::MetalPlatePlan plan = plates::calculate_plate_plan(*c.plan, *geometry, on, *unit);
            return plan.normal_plates.size() + plan.gable_plates.size();
        });
        std::printf("core   %-34s %-10s median %8.2f us\n", plates::plate_plan_entry(*c.plan).c_str(), c.heel, us);
    }
    return 0;
}
