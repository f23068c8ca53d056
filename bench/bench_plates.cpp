// Median time of one Fink plate plan in the core alone: a metal plan of the
// standard-heel truss and a wood plan of a 24 in vertical heel (split heel
// gussets), the geometry a plain record read by attribute like the host's.
// Compare with bench_plates.py, which times the same calls through Python.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <variant>
#include <vector>

#include "fink/fink.hpp"
#include "fink/plain_records.hpp"
#include "heel_cases.hpp"
#include "plates/fink_plates.hpp"

namespace {

std::size_t plate_count(const tarvok::plates::FinkPlatePlan& plan) {
    return std::visit([](const auto& p) { return p.normal_plates.size() + p.gable_plates.size(); }, plan);
}

}  // namespace

int main() {
    using clock = std::chrono::steady_clock;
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
        std::vector<double> samples;
        volatile std::size_t sink = 0;
        for (int round = 0; round < 201; ++round) {
            const int calls = 200;
            auto t0 = clock::now();
            for (int i = 0; i < calls; ++i)
                sink = sink + plate_count(tarvok::plates::calculate_fink_plate_plan(*geometry, c.parameters, *unit));
            auto t1 = clock::now();
            samples.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / calls);
        }
        std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
        std::printf("core   calculate_fink_plate_plan %-20s median %8.2f us\n", c.name, samples[samples.size() / 2]);
    }
    return 0;
}
