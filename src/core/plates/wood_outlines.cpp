// Gusset outlines: cleaned and checked point lists, mirrored twins, and the
// members of the calculated truss that some gussets take corners from.
#include <cmath>

#include "../fink/fink.hpp"
#include "fink_plates.hpp"

namespace tarvok::plates {

// A point within points_close of the last kept one is skipped, so repeats collapse. A NaN or
// infinite coordinate fails and names the gusset.
void WoodOutline::add(double x, double z) {
    if (!std::isfinite(x) || !std::isfinite(z)) fail("Wood gusset " + name_ + " contains a non-finite calculation");
    const Point candidate{x, z};
    if (!kept_.empty() && points_close(kept_.back(), candidate)) return;
    kept_.push_back(candidate);
}

// Consumes the outline. A last point repeating the first is dropped, then fewer than three points
// or a near-zero area fails. The winding is left as given.
WoodPlate WoodOutline::finish() && {
    if (kept_.size() > 1 && points_close(kept_.front(), kept_.back())) kept_.pop_back();
    if (kept_.size() < 3) fail("Wood gusset " + name_ + " has fewer than three profile points");
    if (std::fabs(polygon_area(kept_)) <= kEpsilon) fail("Wood gusset " + name_ + " produced a degenerate polygon");
    return WoodPlate{std::move(name_), std::move(kept_)};
}

WoodPlate wood_plate(std::string name, const std::vector<Point>& points) {
    WoodOutline outline(std::move(name));
    for (const Point& p : points) outline.add(p[0], p[1]);
    return std::move(outline).finish();
}

bool points_close(const Point& point1, const Point& point2) { return fink::points_close(point1, point2); }

double polygon_area(const std::vector<Point>& points) { return fink::polygon_area(points); }

// Reflects each x about the span's midpoint while z is unchanged: with span 100, x = 16 becomes
// 84. The order is kept, so the winding reverses.
std::vector<Point> mirror_points(const std::vector<Point>& points, double span) {
    std::vector<Point> out;
    out.reserve(points.size());
    for (const Point& p : points) out.push_back(Point{span - p[0], p[1]});
    return out;
}

HostValuePtr normal_member(const HostValue& geometry, std::string_view name) {
    const HostIteratorPtr members = geometry.attr("normal_members")->iter();
    while (HostValuePtr member = members->next())
        if (member->attr("name")->text() == name) return member;
    fail("The completed Fink geometry is missing member " + std::string(name));
}

// The defaults come in the order heel, chord/web, peak, bottom-chord/web. A vertical heel raises
// the chord/web default from 150 to 400 in metric and from 6 to 16 otherwise.
WoodLengths wood_dimension_defaults(const HostValue& geometry, std::string_view unit_system) {
    const bool vertical = geometry.attr("heel_type")->equals_text("VERTICAL");
    if (unit_system == "METRIC") return {400.0, vertical ? 400.0 : 150.0, 300.0, 300.0};
    return {16.0, vertical ? 16.0 : 6.0, 12.0, 12.0};
}

WoodLengths wood_dimensions(const HostValue& geometry, const Parameters& parameters, std::string_view unit_system,
                            bool validate_positive) {
    const WoodLengths defaults = wood_dimension_defaults(geometry, unit_system);
    WoodLengths values{};
    // Each length is read under its kWoodLengthKeys entry; the positive check runs only when
    // validate_positive is set.
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = parameter_float(parameters, kWoodLengthKeys[i], defaults[i]);
    if (validate_positive) {
        for (std::size_t i = 0; i < values.size(); ++i)
            if (values[i] <= 0.0)
                fail("Wood gusset dimension must be greater than zero: " + std::string(kWoodLengthKeys[i]));
    }
    return values;
}

}  // namespace tarvok::plates
