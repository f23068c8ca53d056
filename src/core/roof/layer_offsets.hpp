// How the roof layers stack and where they run: the support offset of a
// layer above the roof plane, the finish-fascia allowance at the gable ends,
// the limits of a layer along the building and whether a roof return
// reshapes the main roof.
//
// One implementation serves every planner that needs them; a `LayerFamily`
// names the module's readers (error class, message texts) and its message
// for an empty building-direction range. The differences between the copies
// are arguments: where the sheathing term comes from (the envelope's flag or
// "roof_sheathing_option") and whether a finish-fascia term takes part in
// the limits.
//
// None of them reads "advanced_options": the callers decide whether the
// advanced layers are active. Inputs are read by attribute, when needed:
// the envelope's `sheathing_enabled`, the geometry's `ply`, the array plan's
// `gable_mode` and `array_length`.
#pragma once

#include <optional>
#include <utility>

#include "../host.hpp"
#include "../readers/param_readers.hpp"

namespace tarvok::roof {

struct LayerFamily {
    const readers::ReaderFamily* readers;
    const char* limits_message;  // "Roof cladding has no valid building-direction length"
};

// Sheathing (when the envelope's `sheathing_enabled` is true) + batten height
// (with "roof_batten_option") + counter-batten height (only with battens and
// "counter_batten_option").
double support_offset(const LayerFamily& f, const HostValue& roof_envelope, const Parameters& p);
// The same with the sheathing term switched by "roof_sheathing_option".
double support_offset(const LayerFamily& f, const Parameters& p);

// "finish_fascia_thickness" when sub-fascia, rake board and finish fascia
// are all on (read in that order, each only while the previous is on); else 0.0.
double finish_fascia_offset(const LayerFamily& f, const Parameters& p);

// (y_min, y_max) of a layer along the building. `ff_offset` adds the
// finish-fascia term at both rake ends (nullopt: no term at all).
std::pair<double, double> longitudinal_limits(const LayerFamily& f, const HostValue& geometry,
                                              const HostValue& array_plan, const Parameters& p,
                                              std::optional<double> ff_offset);

// Roof returns on and "roof_return_extension" greater than either gable
// overhang.
bool true_return_requires_shaping(const LayerFamily& f, const Parameters& p);
// The same test for an extension the caller has read.
bool main_roof_requires_shaping(const LayerFamily& f, const Parameters& p, double extension);

}  // namespace tarvok::roof
