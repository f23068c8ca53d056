// Median time of one Howe-family truss calculation (Howe, Double, Triple,
// Quad and Penta Howe) per heel type, in the core alone (parameters held in a
// plain C++ map). Compare with bench_howe.py, which times the same calls
// through the Python modules.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "heel_cases.hpp"
#include "web/howe_family.hpp"

int main() {
    using clock = std::chrono::steady_clock;
    using namespace tarvok::web;
    for (const WebDescriptor* desc :
         {&kHoweSolver, &kDoubleHoweSolver, &kTripleHoweSolver, &kQuadHoweSolver, &kPentaHoweSolver}) {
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
                for (int i = 0; i < calls; ++i)
                    sink = sink + calculate_web(*desc, p, desc->token, "IMPERIAL").normal_members.size();
                auto t1 = clock::now();
                samples.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / calls);
            }
            std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
            std::printf("core   %-22s %-10s median %8.2f us\n", desc->entry_name().c_str(), name,
                        samples[samples.size() / 2]);
        }
    }
    return 0;
}
