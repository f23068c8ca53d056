// Median time of one gutter cross-section per style, in the core alone.
// Compare with bench_gutter_section.py, which times the same calls through
// the Python module.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "gutter/gutter_section.hpp"

int main() {
    using namespace tarvok::gutter;
    using clock = std::chrono::steady_clock;
    // Each case pairs a style with the letter values its profile is solved from.
    struct Case {
        GutterStyle style;
        GutterLetters letters;
    };
    const Case cases[] = {
        {GutterStyle::K5, {6.0, 5.0, 5.0, 1.0, 1.0, 1.0}},
        {GutterStyle::U6, {1.0, 0.5, 0.0, 0.0, 0.0, 3.0}},
        {GutterStyle::D5, {1.0, 4.0, 5.0, 1.0, 0.0, 1.0}},
        {GutterStyle::E7, {1.0, 5.0, 6.0, 1.0, 1.0, 0.0}},
    };
    for (const Case& c : cases) {
        std::vector<double> samples;
        // Writes to a volatile variable cannot be dropped, so the compiler must keep every call
        // whose result would otherwise go unused.
        volatile std::size_t sink = 0;
        // An odd count of 201 rounds leaves one middle sample, at index 100, to serve as the
        // median.
        for (int round = 0; round < 201; ++round) {
            const int calls = 500;
            auto t0 = clock::now();
            for (int i = 0; i < calls; ++i) sink = sink + solve_gutter_profile(c.style, c.letters).outline.size();
            auto t1 = clock::now();
            // Each sample is the mean time per call within one round; for example, 500 calls
            // taking 1000 us give a sample of 2 us.
            samples.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / calls);
        }
        // nth_element puts only the middle sample in its sorted place, which is enough for the
        // median; the other samples stay in an unspecified order.
        std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
        std::printf("core   solve_gutter_profile %s median %8.2f us\n", style_token(c.style),
                    samples[samples.size() / 2]);
    }
    return 0;
}
