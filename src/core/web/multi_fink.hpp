// The Fink family with an even number of diagonal webs per half that zigzag
// from the peak down to the heel: Triple Fink (6 webs, 8 top-chord and 7
// bottom-chord panels) and Quad Fink (8 webs, 10 and 9 panels).
//
// Joints are numbered counter-clockwise along the truss outline: the heel
// joint 1, the top-chord panel points 2 ... from left to right with the peak in
// the middle, the right heel joint, then the bottom-chord panel points from
// the right heel back to the left. Web k of the left half runs from a
// bottom-chord panel point up to a top-chord one; odd webs rise towards the
// peak, even webs towards the heel, and the last one is cut along the top
// chord at its head.
#pragma once

#include "web_solver.hpp"

namespace tarvok::web {

// `webs`: diagonal webs per half (6 or 8); errors are raised as desc's class
// with desc.type_word in the message.
Datums multi_fink_datums(const WebDescriptor& desc, int webs, const FinkGeometry& geometry);
Members multi_fink_core_members(const WebDescriptor& desc, int webs, const FinkGeometry& geometry);

}  // namespace tarvok::web
