// The truss records every module exchanges. Plain values; the bindings turn
// them into the host's immutable records.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvok::fink {

using Point = std::array<double, 2>;  // (x, z)

struct MemberProfile {
    std::string name;
    std::vector<Point> points;
    double grain_angle = 0.0;
    bool operator==(const MemberProfile&) const = default;
};

struct FinkHeelPlan {
    std::string heel_type;
    double heel_height = 0.0;
    double buttcut = 0.0;
    double standard_height = 0.0;
    double wedge_limit = 0.0;
    double slider_2x4_limit = 0.0;
    double slider_2x6_limit = 0.0;
    std::optional<double> wedge_depth;
    std::optional<double> slider_depth;
    bool operator==(const FinkHeelPlan&) const = default;
};

struct FinkGeometry {
    double span = 0.0;
    double pitch = 0.0;
    double phi = 0.0;
    double overhang_left = 0.0;
    double overhang_right = 0.0;
    double top_chord_depth = 0.0;
    double bottom_chord_depth = 0.0;
    double web_depth = 0.0;
    double ply = 0.0;
    double buttcut = 0.0;
    double heel_height = 0.0;
    double scarf_total = 0.0;
    double peak_x = 0.0;
    double peak_y = 0.0;
    double bottom_chord_top = 0.0;
    std::vector<MemberProfile> normal_members;
    std::vector<MemberProfile> gable_members;
    std::string heel_type = "STANDARD";
    std::optional<double> wedge_depth;
    std::optional<double> slider_depth;
    std::int64_t gable_factor_left = 0;
    std::int64_t gable_factor_right = 0;
    double gable_slider_left = 0.0;
    double gable_slider_right = 0.0;
    bool operator==(const FinkGeometry&) const = default;
};

struct TrussStation {
    std::string name;
    double station = 0.0;
    std::string geometry_kind;
    std::optional<std::int64_t> truss_number;
    bool operator==(const TrussStation&) const = default;
};

// A removed truss number exactly as the host's int() gave it: a positive
// integer of any size. One beyond 64 bits keeps its decimal digits (and
// `value` is then INT64_MAX); it is larger than any station number.
struct RemovedNumber {
    std::int64_t value = 0;
    std::string digits;  // non-empty only beyond 64 bits
    bool big() const { return !digits.empty(); }
    bool operator==(const RemovedNumber&) const = default;
    bool operator<(const RemovedNumber& o) const {
        if (big() != o.big()) return !big();
        if (!big()) return value < o.value;
        if (digits.size() != o.digits.size()) return digits.size() < o.digits.size();
        return digits < o.digits;
    }
};

struct TrussArrayPlan {
    double array_length = 0.0;
    double spacing = 0.0;
    double ply = 0.0;
    std::string gable_mode;
    std::int64_t truss_count = 0;
    bool uses_removal_array = false;
    std::vector<RemovedNumber> removed_truss_numbers;
    std::vector<TrussStation> stations;
    bool operator==(const TrussArrayPlan&) const = default;
};

}  // namespace tarvok::fink
