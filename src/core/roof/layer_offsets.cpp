/*
 * Computes four things from the parameters and from attribute reads: how far a layer sits above
 * the roof plane, the finish-fascia allowance, a layer's Y range, and whether a roof return
 * reshapes the main roof. Each function uses the LayerFamily for its reader family, whose error
 * and message texts every failed read or range check reports. longitudinal_limits also uses the
 * family's limits message. Values are read only when their option is on, so a parameter behind a
 * switched-off option is never validated.
 */
#include "layer_offsets.hpp"

namespace tarvok::roof {

using namespace tarvok::readers;

namespace {

// Reads sheathing thickness, then batten height, then counter-batten height, so the first invalid
// value met is the one reported. Counter battens count only inside the batten branch. Example:
// sheathing 12, battens 25 and counter battens 19 give 56.
double stacked_offset(const LayerFamily& f, const Parameters& p, bool sheathing) {
    const ReaderFamily& r = *f.readers;
    double value = 0.0;
    if (sheathing)
        value += positive(r, required_float(r, p, "roof_sheathing_thickness"), "Roof sheathing thickness");
    if (yes(r, p, "roof_batten_option")) {
        value += positive(r, required_float(r, p, "roof_batten_height"), "Roof batten height");
        if (yes(r, p, "counter_batten_option"))
            value += positive(r, required_float(r, p, "counter_batten_height"), "Counter-batten height");
    }
    return value;
}

}  // namespace

double support_offset(const LayerFamily& f, const HostValue& roof_envelope, const Parameters& p) {
    return stacked_offset(f, p, roof_envelope.attr("sheathing_enabled")->truth());
}

double support_offset(const LayerFamily& f, const Parameters& p) {
    return stacked_offset(f, p, yes(*f.readers, p, "roof_sheathing_option"));
}

double finish_fascia_offset(const LayerFamily& f, const Parameters& p) {
    const ReaderFamily& r = *f.readers;
    if (yes(r, p, "sub_fascia_option") && yes(r, p, "rake_board_option") && yes(r, p, "finish_fascia_option"))
        return positive(r, required_float(r, p, "finish_fascia_thickness"), "Finish fascia thickness");
    return 0.0;
}

std::pair<double, double> longitudinal_limits(const LayerFamily& f, const HostValue& geometry,
                                              const HostValue& array_plan, const Parameters& p,
                                              std::optional<double> ff_offset) {
    const ReaderFamily& r = *f.readers;
    double y_min = 0.0;
    double y_max = 0.0;
    if (yes(r, p, "rake_board_option")) {
        const double front = nonnegative(r, required_float(r, p, "gable_overhang_front"), "Front gable overhang");
        const double back = nonnegative(r, required_float(r, p, "gable_overhang_back"), "Back gable overhang");
        const double rake_width = positive(r, required_float(r, p, "rake_board_width"), "Rake-board width");
        const double ply = attr_float(geometry, "ply");
        // Example: front overhang 300, rake width 25 and ply 38 give y_min = -363; an ff_offset of
        // 20 makes it -383.
        y_min = -front - rake_width - ply;
        if (ff_offset) y_min = y_min - *ff_offset;
        // In FRONT gable mode the back end gets no overhang, rake or finish-fascia term, only the
        // array length less one ply.
        if (array_plan.attr("gable_mode")->equals_text("FRONT")) {
            y_max = attr_float(array_plan, "array_length") - ply;
        } else {
            y_max = attr_float(array_plan, "array_length") + back + rake_width;
            if (ff_offset) y_max = y_max + *ff_offset;
            y_max = y_max - ply;
        }
    } else {
        const double ply = attr_float(geometry, "ply");
        y_min = -ply;
        y_max = attr_float(array_plan, "array_length") - ply;
    }
    // Without rake boards the range is exactly array_length, so a zero or negative length fails
    // here.
    if (y_max - y_min <= kEpsilon) fail(r, f.limits_message);
    return {y_min, y_max};
}

bool main_roof_requires_shaping(const LayerFamily& f, const Parameters& p, double extension) {
    const ReaderFamily& r = *f.readers;
    const double front = nonnegative(r, float_or(r, p, "gable_overhang_front", 0.0), "Front gable overhang");
    const double back = nonnegative(r, float_or(r, p, "gable_overhang_back", 0.0), "Back gable overhang");
    // Overhangs default to 0.0. Shaping is needed unless both overhangs reach the extension: front
    // 300, back 200 and extension 250 give true, and absent overhangs make any positive extension
    // need shaping.
    return !(front >= extension && back >= extension);
}

bool true_return_requires_shaping(const LayerFamily& f, const Parameters& p) {
    const ReaderFamily& r = *f.readers;
    if (!yes(r, p, "roof_return_option")) return false;
    const double extension =
        nonnegative(r, required_float(r, p, "roof_return_extension"), "Roof return extension");
    return main_roof_requires_shaping(f, p, extension);
}

}  // namespace tarvok::roof
