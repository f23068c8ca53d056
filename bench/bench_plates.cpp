// Median time of one Fink plate plan in the core alone: a metal plan of the
// standard-heel truss and a wood plan of a 24 in vertical heel (split heel
// gussets), the geometry a plain record read by attribute like the host's.
// Compare with bench_plates.py, which times the same calls through Python.
#include <cstdio>
#include <variant>
#include <vector>

#include "fink/fink.hpp"
#include "fink/plain_records.hpp"
#include "heel_cases.hpp"
#include "median_timer.hpp"
#include "plates/fink_plates.hpp"

namespace {

std::size_t plate_count(const tarvok::plates::FinkPlatePlan& plan) {
    return std::visit([](const auto& p) { return p.normal_plates.size() + p.gable_plates.size(); }, plan);
}

}  // namespace

int main() {
    const auto unit = tarvok::make_plain_value("IMPERIAL");

    struct Case {
        const char* name;
        double heel_height;
        tarvok::PlainParameters parameters;
    };
    const Case cases[] = {
        {"metal STANDARD", 0.0, tarvok::PlainParameters{{"plates_option", "ON"}}},
        {"wood VERTICAL 24in", 24.0, tarvok::PlainParameters{{"plates_option", "ON"}, {"plate_type", "WOOD"}}},
    };
    for (const Case& c : cases) {
        auto p = tarvok_bench::base_parameters();
        if (c.heel_height > 0.0) {
            p.set("raised_heel", "YES");
            p.set("heel_height", c.heel_height);
        }
        const auto geometry = tarvok::make_plain_value(tarvok::fink::plain_geometry(tarvok::fink::calculate_fink(p, *unit)));
        const double us = tarvok_bench::median_us(
            [&] { return plate_count(tarvok::plates::calculate_fink_plate_plan(*geometry, c.parameters, *unit)); });
        std::printf("core   calculate_fink_plate_plan %-20s median %8.2f us\n", c.name, us);
    }
    return 0;
}
