// Median time of one Fink truss calculation per heel type, in the core alone
// (parameters held in a plain C++ map). Compare with bench_fink.py, which
// times the same calls through the Python module.
#include <cstdio>

#include "fink/fink.hpp"
#include "heel_cases.hpp"
#include "median_timer.hpp"

int main() {
    const auto unit = tarvok::make_plain_value("IMPERIAL");
    for (auto [name, height] : tarvok_bench::heel_cases()) {
        auto p = tarvok_bench::base_parameters();
        if (height > 0.0) {
            p.set("raised_heel", "YES");
            p.set("heel_height", height);
        }
        const double us =
            tarvok_bench::median_us([&] { return tarvok::fink::calculate_fink(p, *unit).gable_members.size(); });
        std::printf("core   calculate_fink %-10s median %8.2f us\n", name, us);
    }
    return 0;
}
