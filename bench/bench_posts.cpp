// Median time of one King post, Queen post, Fan, Mod Queen and Mod Fan truss
// calculation per heel type, in the core alone (parameters held in a plain
// C++ map). Compare with bench_posts.py, which times the same calls through
// the Python modules.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "heel_cases.hpp"
#include "web/post_family.hpp"

int main() {
    using clock = std::chrono::steady_clock;
    const tarvok::web::WebDescriptor* types[] = {&tarvok::web::kKingSolver, &tarvok::web::kQueenSolver,
                                                 &tarvok::web::kFanSolver, &tarvok::web::kModQueenSolver,
                                                 &tarvok::web::kModFanSolver};
    for (const tarvok::web::WebDescriptor* desc : types) {
        for (auto [name, height] : tarvok_bench::heel_cases()) {
            auto p = tarvok_bench::base_parameters();
            if (height > 0.0) {
                p.set("raised_heel", "YES");
                p.set("heel_height", height);
            }
            std::vector<double> samples;
            volatile std::size_t sink = 0;
            for (int round = 0; round < 101; ++round) {
                const int calls = 200;
                auto t0 = clock::now();
                for (int i = 0; i < calls; ++i)
                    sink = sink + tarvok::web::calculate_web(*desc, p, desc->token, "IMPERIAL").normal_members.size();
                auto t1 = clock::now();
                samples.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / calls);
            }
            std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
            std::printf("core   %-20s %-10s median %8.2f us\n", desc->entry_name().c_str(), name,
                        samples[samples.size() / 2]);
        }
    }
    return 0;
}
