// The median time of one call, in microseconds: `rounds` samples of `calls`
// calls each. The call returns a count that is kept, so it is not optimised
// away.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

namespace tarvok_bench {

inline double median_us(const std::function<std::size_t()>& call, int rounds = 201, int calls = 200) {
    std::vector<double> samples;
    volatile std::size_t sink = 0;
    for (int round = 0; round < rounds; ++round) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i) sink = sink + call();
        auto t1 = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / calls);
    }
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

}  // namespace tarvok_bench
