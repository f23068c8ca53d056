// Median time of one web-type truss calculation per type and heel type, in
// the core alone (parameters held in a plain C++ map).
#pragma once

#include <cstdio>
#include <initializer_list>

#include "heel_cases.hpp"
#include "median_timer.hpp"
#include "web/web_solver.hpp"

namespace tarvok_bench {

inline void time_web_types(std::initializer_list<const tarvok::web::WebDescriptor*> types) {
    for (const tarvok::web::WebDescriptor* desc : types) {
        for (auto [name, height] : heel_cases()) {
            auto p = base_parameters();
            if (height > 0.0) {
                p.set("raised_heel", "YES");
                p.set("heel_height", height);
            }
            const double us =
                median_us([&] { return calculate_web(*desc, p, desc->token, "IMPERIAL").normal_members.size(); });
            std::printf("core   %-22s %-10s median %8.2f us\n", desc->entry_name().c_str(), name, us);
        }
    }
}

}  // namespace tarvok_bench
