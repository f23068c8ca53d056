// The five heel configurations the benchmarks time, on the 240 in truss.
#pragma once

#include <utility>
#include <vector>

#include "plain_host.hpp"

namespace tarvok_bench {

inline tarvok::PlainParameters base_parameters() {
    return tarvok::PlainParameters{{"span", 240.0},          {"pitch_x_12", 6.0},     {"overhang_left", 12.0},
                                   {"overhang_right", 12.0}, {"top_chord_depth", 3.5}, {"bottom_chord_depth", 3.5},
                                   {"web_depth", 3.5},       {"ply_thickness", 1.5},  {"gable_stud_spacing", 16.0}};
}

// (heel name, heel height; 0 = standard heel)
inline std::vector<std::pair<const char*, double>> heel_cases() {
    return {{"STANDARD", 0.0}, {"WEDGE", 6.0}, {"SLIDER_2X4", 8.0}, {"SLIDER_2X6", 10.0}, {"VERTICAL", 12.0}};
}

}  // namespace tarvok_bench
