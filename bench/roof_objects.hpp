// The roof benchmark's inputs: the full roof parameters (every layer on) and
// the core's records as plain host objects read by attribute.
#pragma once

#include <utility>

#include "fink/plain_records.hpp"
#include "fink/records.hpp"
#include "plain_host.hpp"
#include "roof/records.hpp"

namespace tarvok_bench {

using tarvok::PlainValue;

// A 40-truss building: 984 long at 24 on centre, gable-end trusses at both
// ends, with sheathing, a DROP sub-fascia, a rake board with 12/12 gable
// overhangs, finish fascia, cladding with ridge cap, battens with a peak
// batten and counter battens.
inline tarvok::PlainParameters full_roof_parameters() {
    return tarvok::PlainParameters{
        {"span", 240.0}, {"pitch_x_12", 6.0}, {"overhang_left", 12.0}, {"overhang_right", 12.0},
        {"top_chord_depth", 3.5}, {"bottom_chord_depth", 3.5}, {"web_depth", 3.5}, {"ply_thickness", 1.5},
        {"gable_stud_spacing", 16.0}, {"building_length", 984.0}, {"truss_spacing", 24.0},
        {"gable_end_trusses", "YES"}, {"advanced_options", "YES"},
        {"roof_sheathing_option", "YES"}, {"roof_sheathing_thickness", 0.5}, {"roof_sheathing_material", "OSB"},
        {"sub_fascia_option", "YES"}, {"sub_fascia_type", "DROP"}, {"sub_fascia_width", 1.5},
        {"rake_board_option", "YES"}, {"gable_overhang_front", 12.0}, {"gable_overhang_back", 12.0},
        {"rake_board_width", 1.5}, {"finish_fascia_option", "YES"}, {"finish_fascia_thickness", 0.75},
        {"roof_cladding_option", "YES"}, {"roof_cladding_thickness", 0.5}, {"roof_cladding_extension", 2.0},
        {"ridge_cap_option", "YES"}, {"ridge_cap_width", 6.0}, {"ridge_cap_thickness", 0.5},
        {"roof_batten_option", "YES"}, {"roof_batten_height", 0.75}, {"roof_batten_width", 1.5},
        {"roof_batten_spacing", 24.0}, {"roof_batten_offset", 0.5}, {"roof_batten_peak_offset", 1.0},
        {"roof_batten_peak", "YES"}, {"counter_batten_option", "YES"}, {"counter_batten_height", 0.75},
        {"counter_batten_width", 1.5}};
}

inline PlainValue pair(const std::array<double, 2>& p) { return PlainValue::List{p[0], p[1]}; }

// The fields the cladding and batten planners read of an envelope.
inline PlainValue plain_envelope(const tarvok::roof::FinkRoofEnvelope& e) {
    PlainValue::List planes;
    for (const auto& p : e.roof_planes)
        planes.push_back(tarvok::plain_object(
            {{"side", p.side}, {"eave", pair(p.eave)}, {"ridge", pair(p.ridge)}, {"normal", pair(p.normal)}}));
    return tarvok::plain_object(
        {{"sheathing_enabled", static_cast<int>(e.sheathing_enabled)}, {"roof_planes", std::move(planes)}});
}

}  // namespace tarvok_bench
