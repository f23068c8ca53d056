// The Fink family with an even number of diagonal webs per half that zigzag
// from the peak down to the heel: Double Fink (4 webs, 6 top-chord and 5
// bottom-chord panels), Triple Fink (6 webs, 8 and 7) and Quad Fink (8 webs,
// 10 and 9).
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

// What sets one Fink-family layout apart from another.
struct FinkFamilyLayout {
    int webs;                   // diagonal webs per half (4, 6 or 8)
    bool peak_height_key;       // the datums carry the peak's height y<peak> (Triple, Quad) or not (Double)
    bool own_crossing_message;  // a web meeting the top chord at an unusable angle reports
                                // "W<k>/top-chord intersection" (Triple, Quad) or "W<k> web" (Double)
};

// Errors are raised as desc's class with desc.type_word in the message.
Datums multi_fink_datums(const WebDescriptor& desc, const FinkFamilyLayout& layout, const FinkGeometry& geometry);
Members multi_fink_core_members(const WebDescriptor& desc, const FinkFamilyLayout& layout,
                                const FinkGeometry& geometry);

}  // namespace tarvok::web
