/*
 * Reads the truss eave points and derives a roof return's sub-fascia datums from the parameters
 * and the top-chord angle phi. fascia_datums and flush_adjustment each read "sub_fascia_type"
 * themselves, upper-cased and DROP when absent, so both see the same type.
 */
#include "datums.hpp"

#include "../host_math.hpp"
#include "../roof/families.hpp"

namespace tarvok::roof_return {

using namespace tarvok::readers;
using roof::kReturnReaders;

std::pair<HostValuePtr, HostValuePtr> top_eaves(const HostValue& geometry) {
    // at(-1) takes the last entry of each top chord's points.
    HostValuePtr left = member_by_name(kReturnReaders, geometry, "TCL")->attr("points")->at(-1);
    HostValuePtr right = member_by_name(kReturnReaders, geometry, "TCR")->attr("points")->at(-1);
    return {std::move(left), std::move(right)};
}

double eave_height(const HostValue& point) { return point.at(1)->to_float(); }

FasciaDatums fascia_datums(const TrussView& geometry, const Parameters& parameters) {
    const ReaderFamily& r = kReturnReaders;
    if (!yes(r, parameters, "sub_fascia_option")) fail("Common/Fink Roof Returns require Structural Sub-Fascia");
    FasciaDatums d;
    d.fascia_type = upper_choice(parameters, "sub_fascia_type", "DROP");
    const std::string& t = d.fascia_type;
    if (t != "DROP" && t != "BEVEL" && t != "FLUSH" && t != "SQUARE")
        fail("Sub-fascia type must be DROP, BEVEL, FLUSH, or SQUARE");
    d.width = positive(r, required_float(r, parameters, "sub_fascia_width"), "Sub-fascia width");
    d.depth = positive(r, required_float(r, parameters, "sub_fascia_depth"), "Sub-fascia depth");
    const auto [tcy4, tcy4r] = geometry.eave_heights();
    const double phi = geometry.number("phi");
    const double tan_phi = host_tan(phi);
    const double cos_phi = host_cos(phi);
    const double w = d.width;
    // fy1 is the top at the inner face and fy2 the top at the outer face. Example with width 100
    // and tan(phi) 0.5: DROP lowers both by 50, BEVEL lowers only the outer face by 50, FLUSH
    // lowers neither, and SQUARE lowers the outer face by 50 times cos(phi), about 44.7.
    if (t == "DROP") {
        d.fy1l = d.fy2l = tcy4 - w * tan_phi;
        d.fy1r = d.fy2r = tcy4r - w * tan_phi;
    } else if (t == "BEVEL") {
        d.fy1l = tcy4;
        d.fy2l = tcy4 - w * tan_phi;
        d.fy1r = tcy4r;
        d.fy2r = tcy4r - w * tan_phi;
    } else if (t == "FLUSH") {
        d.fy1l = d.fy2l = tcy4;
        d.fy1r = d.fy2r = tcy4r;
    } else {
        d.fy1l = tcy4;
        d.fy2l = tcy4 - (w * tan_phi) * cos_phi;
        d.fy1r = tcy4r;
        d.fy2r = tcy4r - (w * tan_phi) * cos_phi;
    }
    return d;
}

double flush_adjustment(const Parameters& parameters, double fascia_width) {
    return upper_choice(parameters, "sub_fascia_type", "DROP") == "FLUSH" ? fascia_width : 0.0;
}

}  // namespace tarvok::roof_return
