// The plate-plan frame shared by every web type but Fink (see plate_plan.hpp).
#include "plate_plan.hpp"

#include <cmath>
#include <numbers>
#include <optional>

namespace tarvok::plates {

namespace {

// Pi/2 radians, the turn of every Turn::Quarter plate and of the heel plates laid on end; the sign
// convention of a turn is MetalPlate's.
constexpr double kQuarterTurn = std::numbers::pi * 0.5;
// The web-plate angle of a type that guards it divides by a rise at least this far from zero.
constexpr double kRiseTolerance = 1e-12;

// The fields a web solver's datums function reads, in its reading order.
fink::FinkGeometry datums_geometry(const HostValue& geometry) {
    // Each of the seven attributes is read afresh here, so a datums call reads span, scarf_total
    // and the rest again even though read_dimensions has already read them.
    fink::FinkGeometry g;
    g.phi = float_attr(geometry, "phi");
    g.web_depth = float_attr(geometry, "web_depth");
    g.span = float_attr(geometry, "span");
    g.scarf_total = float_attr(geometry, "scarf_total");
    g.peak_x = float_attr(geometry, "peak_x");
    g.peak_y = float_attr(geometry, "peak_y");
    g.bottom_chord_top = float_attr(geometry, "bottom_chord_top");
    return g;
}

// One enabled plan call: the values read once and the plates made so far.
class PlanCall {
public:
    // Holds references into `desc` (pair_ included) and to `geometry`, so both must outlive the
    // call; word_ is used only in failure messages.
    PlanCall(const PlatePlanDescriptor& desc, const HostValue& geometry, std::string_view unit)
        : desc_(desc), pair_(desc.heel_pair), geometry_(geometry), unit_(unit), word_(desc.web->type_word) {}

    // Dimensions come first because everything after reads them, and datums before web_plate_angle
    // because the angle reads d_. With no datums function d_ stays empty, and any d_.at lookup
    // throws std::out_of_range. Plates come out as heel recipe, then heel pair, then fixed rows,
    // in table order.
    std::vector<MetalPlate> normal_plates() {
        read_dimensions();
        if (desc_.web->datums) d_ = desc_.web->datums(datums_geometry(geometry_));
        if (pair_.kind == HeelPairKind::TopChord) web_plate_angle();
        heel_recipe();
        for (const PlateRow& row : desc_.fixed) {
            const double x = value(row.x);
            const double z = value(row.z);
            // Fixed rows pass no web_half, so a row with a half web depth reads geometry.web_depth
            // afresh.
            add(row.name, x, z, inch(row.width), inch(row.height), turn(row.turn));
        }
        return std::move(plates_);
    }

private:
    // E.g. inch(4.0) is 4.0 in "IMPERIAL" and 101.6 otherwise.
    double inch(double value) const { return fixed_inches(value, unit_); }

    // Read order: span, scarf_total, bottom_chord_top, the peak pair only when the descriptor
    // asks, then phi and heel_type. heel_type is upper-cased here, and every recipe test compares
    // against that text.
    void read_dimensions() {
        span_ = float_attr(geometry_, "span");
        scarf_ = float_attr(geometry_, "scarf_total");
        bottom_z_ = float_attr(geometry_, "bottom_chord_top");
        if (desc_.peak_with_dimensions) {
            peak_x_ = float_attr(geometry_, "peak_x");
            peak_y_ = float_attr(geometry_, "peak_y");
        }
        phi_ = float_attr(geometry_, "phi");
        heel_type_ = geometry_.attr("heel_type")->upper_text();
    }

    // atan((d[B] - d["x2"]) / (d["y2"] - bottom_z)), after the type's own
    // guard of the rise where it has one.
    void web_plate_angle() {
        // E.g. d[B] = 60, d["x2"] = 40, d["y2"] = 30 and bottom_z = 10 give atan(20 / 20) = pi/4.
        // The left plate is turned -pi/4 and the right +pi/4.
        const double rise = d_.at("y2") - bottom_z_;
        if (pair_.guards_rise && std::fabs(rise) <= kRiseTolerance)
            fail(std::string("The ") + word_ + " TC/web plate rotation is invalid");
        // Types whose pair sets no guard reach this division with whatever rise they have.
        web_angle_ = std::atan((d_.at(pair_.angle_key) - d_.at("x2")) / rise);
    }

    // `web_half`: the VERTICAL recipe's half web depth, or nullptr to read
    // geometry.web_depth afresh.
    double value(const Coord& c, const double* web_half = nullptr) const {
        // The order is base, then mirror, then half web depth. E.g. span 400, d["x16"] = 100,
        // mirrored and Plus with web_depth 3.5 give 400 - 100 + 1.75 = 301.75.
        double v = 0.0;
        switch (c.base) {
            case Base::Datum: v = d_.at(c.key); break;
            case Base::BottomZ: v = bottom_z_; break;
            // A peak not kept by read_dimensions is read from geometry each time a coordinate
            // needs it.
            case Base::PeakX: v = peak_x_ ? *peak_x_ : float_attr(geometry_, "peak_x"); break;
            case Base::PeakY: v = peak_y_ ? *peak_y_ : float_attr(geometry_, "peak_y"); break;
        }
        if (c.mirrored) v = span_ - v;
        if (c.web_half != WebHalf::None) {
            const double half = web_half ? *web_half : float_attr(geometry_, "web_depth") * 0.5;
            v = c.web_half == WebHalf::Plus ? v + half : v - half;
        }
        return v;
    }

    double turn(Turn t) const {
        switch (t) {
            case Turn::None: return 0.0;
            case Turn::Quarter: return kQuarterTurn;
            case Turn::MinusPhi: return -phi_;
            case Turn::PlusPhi: return phi_;
        }
        return 0.0;
    }

    // Every plate goes through make_plate, so a non-finite number or a non-positive size stops the
    // whole plan at this plate, with its name in the message.
    void add(const char* name, double x, double z, double width, double height, double rotation) {
        plates_.push_back(make_plate(name, x, z, width, height, rotation));
    }

    void heel_recipe() {
        const std::string& h = heel_type_;
        // Exact matches on the upper-cased text; anything else, an empty heel type included, fails
        // before any heel plate is added.
        if (h == "STANDARD") {
            const double w = inch(desc_.standard_width);
            const double ht = inch(desc_.standard_height);
            // E.g. scarf 8, bottom_z 3.5 and span 240 put the STANDARD plates at (4, 1.75) and
            // (236, 1.75).
            add(desc_.standard_heel[0], scarf_ * 0.5, bottom_z_ * 0.5, w, ht, 0.0);
            add(desc_.standard_heel[1], span_ - scarf_ * 0.5, bottom_z_ * 0.5, w, ht, 0.0);
            heel_pair(kStandard, nullptr);
        } else if (h == "WEDGE") {
            // The host does the <= comparison on the raw attribute. A heel height of 5 in imperial
            // units gets a 4-inch plate; anything above gets a 5-inch one.
            const bool low = geometry_.attr("heel_height")->compare(HostOrder::LessEqual, inch(5.0));
            const double heel_plate_height = low ? inch(4.0) : inch(5.0);
            add("PLHL", scarf_ * 0.5, bottom_z_, inch(4.0), heel_plate_height, 0.0);
            add("PLHR", span_ - scarf_ * 0.5, bottom_z_, inch(4.0), heel_plate_height, 0.0);
            heel_pair(kWedge, nullptr);
        } else if (h == "SLIDER_2X4" || h == "SLIDER_2X6") {
            slider_recipe();
        } else if (h == "VERTICAL") {
            vertical_recipe();
        } else {
            fail(std::string("Unsupported ") + word_ + " heel type for metal plates: " + h);
        }
    }

    // The slider plate sits half a plate width down the slope from the upper
    // end (slx5, sly5) of the left slider, which reaches span / D.
    void slider_recipe() {
        const HostValuePtr depth = geometry_.attr("slider_depth");
        // A None slider_depth fails before any slider-heel plate is added.
        if (depth->is_none()) fail(std::string("The ") + word_ + " slider plate geometry is incomplete");
        const double slider_depth = depth->to_float();
        const double heel_width = heel_type_ == "SLIDER_2X4" ? inch(6.0) : inch(7.0);
        const double heel_height = inch(3.0);
        // Raises the heel plate centre by half its height times tan(phi) above mid bottom chord.
        const double heel_z = bottom_z_ * 0.5 + heel_height * 0.5 * std::tan(phi_);
        // E.g. span 240 with slider_divisor 4 gives slx4 = 60. The upper slider end then steps
        // back by slider_depth along the slope normal, (-sin phi, cos phi).
        const double slx4 = span_ / desc_.web->slider_divisor;
        const double slx5 = slx4 - slider_depth * std::sin(phi_);
        const double sly4 = std::tan(phi_) * (slx4 - scarf_) + bottom_z_;
        const double sly5 = sly4 + slider_depth * std::cos(phi_);
        // Steps half the 4-inch plate width back along the slope direction (cos phi, sin phi).
        const double slider_plate_x = slx5 - inch(4.0) * 0.5 * std::cos(phi_);
        const double slider_plate_z = sly5 - inch(4.0) * 0.5 * std::sin(phi_);

        add("PLHL", scarf_ * 0.5, heel_z, heel_width, heel_height, kQuarterTurn);
        add("PLHR", span_ - scarf_ * 0.5, heel_z, heel_width, heel_height, kQuarterTurn);
        // The heel pair sits between the heel plates and the slider plates in plan order.
        heel_pair(kSlider, nullptr);
        add("PLSL", slider_plate_x, slider_plate_z, inch(4.0), inch(3.0), -phi_);
        // The right slider plate mirrors x about the span and keeps z, with the opposite turn.
        add("PLSR", span_ - slider_plate_x, slider_plate_z, inch(4.0), inch(3.0), phi_);
    }

    void vertical_recipe() {
        if (desc_.vertical == VerticalVariant::A) {
            const double heel_top_z = std::tan(phi_) * float_attr(geometry_, "web_depth");
            std::optional<double> web_half;
            // Only a BottomChord pair uses the half web depth. It is read here once, before the
            // heel plates, and passed to both pair stations.
            if (pair_.kind == HeelPairKind::BottomChord) web_half = float_attr(geometry_, "web_depth") * 0.5;
            add("PLHL", scarf_ * 0.5, bottom_z_, inch(4.0), inch(2.0), kQuarterTurn);
            add("PLHR", span_ - scarf_ * 0.5, bottom_z_, inch(4.0), inch(2.0), kQuarterTurn);
            add("PLHLT", scarf_, heel_top_z, inch(4.0), inch(3.0), -phi_);
            add("PLHRT", span_ - scarf_, heel_top_z, inch(4.0), inch(3.0), phi_);
            heel_pair(kVertical, web_half ? &*web_half : nullptr);
        } else {
            // Variant B's top plates sit at the half-scarf station, on the slope line through the
            // origin.
            const double top_z = scarf_ * 0.5 * std::tan(phi_);
            add("PLHL", scarf_, bottom_z_, inch(5.0), inch(4.0), 0.0);
            add("PLHR", span_ - scarf_, bottom_z_, inch(5.0), inch(4.0), 0.0);
            add("PLHLT", scarf_ * 0.5, top_z, inch(4.0), inch(2.0), kQuarterTurn);
            add("PLHRT", span_ - scarf_ * 0.5, top_z, inch(4.0), inch(2.0), kQuarterTurn);
            heel_pair(kVertical, nullptr);
        }
    }

    void heel_pair(Recipe recipe, const double* web_half) {
        // The Recipe value indexes the per-heel-type names; KingPostFoot uses names[0] only.
        const PairNames& names = pair_.names[recipe];
        const bool vertical = recipe == kVertical;
        switch (pair_.kind) {
            case HeelPairKind::BottomChord: {
                // With a VERTICAL heel, the right station moves half a web depth right and the
                // left station half a web depth left.
                const Coord first = vertical ? pair_.first.plus_web_half() : pair_.first;
                const Coord second = vertical ? pair_.second.minus_web_half() : pair_.second;
                const double width = vertical ? inch(5.0) : inch(4.0);
                const double height = vertical ? inch(3.0) : inch(2.0);
                const double rotation = vertical ? 0.0 : kQuarterTurn;
                add(names[0], value(first, web_half), bottom_z_, width, height, rotation);
                add(names[1], value(second, web_half), bottom_z_, width, height, rotation);
                break;
            }
            case HeelPairKind::TopChord: {
                if (vertical) {
                    const double strut_x = d_.at(pair_.strut_x);
                    const double strut_y = d_.at(pair_.strut_y);
                    add(names[0], strut_x, strut_y, inch(5.0), inch(4.0), -phi_);
                    add(names[1], span_ - strut_x, strut_y, inch(5.0), inch(4.0), phi_);
                } else {
                    const double y2 = d_.at("y2");
                    // web_angle_ is set only when the pair is TopChord, so this branch relies on
                    // normal_plates having called web_plate_angle.
                    add(names[0], d_.at("x2"), y2, inch(2.0), inch(4.0), -web_angle_);
                    // right_x goes through value, so it may be a mirrored datum, e.g. span -
                    // d["x2"].
                    add(names[1], value(pair_.right_x), y2, inch(2.0), inch(4.0), web_angle_);
                }
                break;
            }
            case HeelPairKind::KingPostFoot: {
                const double x = value(kPeakX);
                if (vertical) add(names[0], x, bottom_z_, inch(7.0), inch(4.0), 0.0);
                else add(names[0], x, bottom_z_, inch(4.0), inch(2.0), kQuarterTurn);
                break;
            }
        }
    }

    const PlatePlanDescriptor& desc_;
    const HeelPair& pair_;
    const HostValue& geometry_;
    // Views the unit text owned by calculate_plate_plan's settings, which outlive this call.
    std::string_view unit_;
    const char* word_;

    double span_ = 0.0, scarf_ = 0.0, bottom_z_ = 0.0, phi_ = 0.0;
    // Empty unless the descriptor reads the peak with the dimensions.
    std::optional<double> peak_x_, peak_y_;
    std::string heel_type_;
    web::Datums d_;
    double web_angle_ = 0.0;
    std::vector<MetalPlate> plates_;
};

}  // namespace

MetalPlatePlan calculate_plate_plan(const PlatePlanDescriptor& desc, const HostValue& geometry,
                                    const Parameters& parameters, const HostValue& unit_system) {
    // Settings are read before any geometry; the default thickness is 0.06 in, converted into the
    // unit.
    const PlateSettings s = read_plate_settings(parameters, unit_system, 0.06);
    MetalPlatePlan plan;
    plan.plate_type = s.plate_type;
    plan.thickness = s.thickness;
    // Only "ON" switches these plates on; wood plates are not laid out here.
    if (s.option != "ON" || s.plate_type == "WOOD") return plan;
    if (s.plate_type != "METAL")
        fail(std::string("Unsupported ") + desc.web->type_word + " connector-plate type: " + s.plate_type);
    if (s.thickness <= 0.0) fail("Metal connector-plate thickness must be greater than zero");

    plan.normal_plates = PlanCall(desc, geometry, s.unit_system).normal_plates();
    plan.enabled = true;
    plan.plate_type = "METAL";
    // Gable plates follow the normal plates and read geometry again on their own.
    plan.gable_plates = gable_plates(geometry, s.unit_system);
    return plan;
}

}  // namespace tarvok::plates
