// Timing shared by the benchmark programs: the median of 201 rounds of 200
// calls, in microseconds per call.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

inline double median_us(const std::function<std::size_t()>& call) {
    std::vector<double> samples;
    volatile std::size_t sink = 0;
    for (int round = 0; round < 201; ++round) {
        const int calls = 200;
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i) sink = sink + call();
        auto t1 = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / calls);
    }
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}
