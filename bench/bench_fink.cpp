// Median time of one Fink truss calculation per heel type, in the core alone
// (parameters held in a plain C++ map). Compare with bench_fink.py, which
// times the same calls through the Python module.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "fink/fink.hpp"
#include "heel_cases.hpp"

int main() {
    using clock = std::chrono::steady_clock;
    const auto unit = tarvok::make_plain_value("IMPERIAL");
    for (auto [name, height] : tarvok_bench::heel_cases()) {
        auto p = tarvok_bench::base_parameters();
        if (height > 0.0) {
            p.set("raised_heel", "YES");
            p.set("heel_height", height);
        }
        std::vector<double> samples;
        volatile std::size_t sink = 0;
        for (int round = 0; round < 201; ++round) {
            const int calls = 200;
            auto t0 = clock::now();
            for (int i = 0; i < calls; ++i) sink = sink + tarvok::fink::calculate_fink(p, *unit).gable_members.size();
            auto t1 = clock::now();
            samples.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / calls);
        }
        std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
        std::printf("core   calculate_fink %-10s median %8.2f us\n", name, samples[samples.size() / 2]);
    }
    return 0;
}
