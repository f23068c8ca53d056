// Median time of a full roof plan (envelope, cladding with ridge cap, battens
// with counter battens) for a 40-truss building with every roof layer on, in
// the core alone: inputs are plain C++ objects read by attribute. Compare with
// bench_roof.py, which times the same calls through the Python modules and so
// includes the cost of building their records.
#include <cstdio>
#include <vector>

#include "fink/fink.hpp"
#include "roof/battens.hpp"
#include "roof/cladding.hpp"
#include "roof/envelope.hpp"
#include "median_timer.hpp"
#include "roof_objects.hpp"

int main() {
    using namespace tarvok;
    const auto p = tarvok_bench::full_roof_parameters();
    const auto unit = make_plain_value("IMPERIAL");
    const auto geometry = make_plain_value(tarvok::fink::plain_geometry(fink::calculate_fink(p, *unit)));
    const auto array = make_plain_value(tarvok::fink::plain_array_plan(fink::calculate_truss_array_plan(p)));
    const auto none = make_plain_value({});

    auto full_plan = [&]() -> std::size_t {
        const auto envelope = roof::calculate_fink_roof_envelope(*geometry, p, *none);
        const auto env = make_plain_value(tarvok_bench::plain_envelope(envelope));
        const auto cladding = roof::calculate_fink_roof_cladding_plan(*geometry, *array, *env, p, *none);
        const auto battens = roof::calculate_fink_roof_batten_plan(*geometry, *array, *env, p);
        return envelope.sheathing_planes.size() + cladding.cladding_solids.size() + battens.solids.size();
    };
    const std::size_t solids = full_plan();
    const double us = tarvok_bench::median_us(full_plan, 201, 50);
    std::printf("core   full roof plan (%zu solids + ridge cap)  median %8.2f us\n", solids, us);
    return 0;
}
