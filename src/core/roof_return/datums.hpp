// The eave points of the truss and the sub-fascia datums a return stands on.
#pragma once

#include <utility>

#include "../host.hpp"
#include "records.hpp"
#include "views.hpp"

namespace tarvok::roof_return {

// The last outline point of the normal-truss members "TCL" and "TCR", the
// stored objects themselves.
std::pair<HostValuePtr, HostValuePtr> top_eaves(const HostValue& geometry);
// The height (second value) of an eave point.
double eave_height(const HostValue& point);

// Requires the structural sub-fascia and derives its type, size and the
// heights of its top at the inner and outer face of each eave.
FasciaDatums fascia_datums(const TrussView& geometry, const Parameters& parameters);

// The sub-fascia width when "sub_fascia_type" is "FLUSH" (which pulls the
// outer edges of the layers back by it), else 0.0.
double flush_adjustment(const Parameters& parameters, double fascia_width);

}  // namespace tarvok::roof_return
