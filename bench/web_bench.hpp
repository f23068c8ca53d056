// Median time of one web-type truss calculation per type and heel type, in
// the core alone (parameters held in a plain C++ map).
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <vector>

#include "heel_cases.hpp"
#include "web/web_solver.hpp"

namespace tarvok_bench {

inline void time_web_types(std::initializer_list<const tarvok::web::WebDescriptor*> types) {
    using clock = std::chrono::steady_clock;
    for (const tarvok::web::WebDescriptor* desc : types) {
        for (auto [name, height] : heel_cases()) {
            auto p = base_parameters();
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
}

}  // namespace tarvok_bench
