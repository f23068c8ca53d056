// Solid heel blocks: the outline of a vertical or an angled block at either
// heel, and the vent holes spread along a regular bay.
#include <cmath>

#include "heel_blocks.hpp"

namespace tarvok::heel {

std::vector<double> hole_fractions(double spacing, std::string_view unit_system) {
    if (spacing < fixed_inches(12.0, unit_system)) return {0.5};
    if (spacing < fixed_inches(16.0, unit_system)) return {1.0 / 3.0, 2.0 / 3.0};
    return {0.25, 0.5, 0.75};
}

Outline block_profile(LazyRecord& geometry, bool vertical, bool left) {
    if (vertical) {
        // Stands on the bearing level, one ply inward from the bearing line,
        // its top cut to the top chord's upper edge.
        const double z1 = -geometry.number("buttcut");
        const double top_chord_depth = geometry.number("top_chord_depth");
        const double phi = geometry.number("phi");
        const double z2 = top_chord_depth / std::cos(phi);
        const double ply = geometry.number("ply");
        const double z3 = z2 + ply * std::tan(phi);
        if (left) return {Point{0.0, z1}, Point{0.0, z2}, Point{ply, z3}, Point{ply, z1}};
        const double span = geometry.number("span");
        return {Point{span, z1}, Point{span, z2}, Point{span - ply, z3}, Point{span - ply, z1}};
    }
    // Square to the top chord, one ply along it outside the bearing line, from
    // the chord's underside to its upper edge.
    const double phi = geometry.number("phi");
    const double s = std::sin(phi);
    const double c = std::cos(phi);
    const double tcd = geometry.number("top_chord_depth");
    const double ply = geometry.number("ply");
    if (left) {
        const Point p2{-tcd * s, tcd * c};
        return {Point{0.0, 0.0}, p2, Point{p2[0] - ply * c, p2[1] - ply * s}, Point{-ply * c, -ply * s}};
    }
    const double span = geometry.number("span");
    const Point p2{span + tcd * s, tcd * c};
    return {Point{span, 0.0}, p2, Point{p2[0] + ply * c, p2[1] - ply * s}, Point{span + ply * c, -ply * s}};
}

HoleLine hole_line(LazyRecord& geometry, bool vertical, bool left, const Point& first, const Point& partner) {
    HoleLine line;
    if (vertical) {
        // Through the block's thickness, halfway up its outer edge.
        const double ply = geometry.number("ply");
        line.x = left ? ply * 0.5 : geometry.number("span") - ply * 0.5;
        line.z = (first[1] + partner[1]) * 0.5;
        line.axis = {1.0, 0.0, 0.0};
        return line;
    }
    // Through the centre of the rectangle, along the top chord, up the roof.
    line.x = (first[0] + partner[0]) * 0.5;
    line.z = (first[1] + partner[1]) * 0.5;
    const double phi = geometry.number("phi");
    const double c = std::cos(phi);
    line.axis = {left ? c : -c, 0.0, std::sin(phi)};
    return line;
}

std::vector<HeelBlockHole> block_holes(const HoleLine& line, double y_min, double y_max, double diameter,
                                       const std::vector<double>& fractions) {
    const double length = y_max - y_min;
    const double radius = diameter * 0.5;
    std::vector<HeelBlockHole> holes;
    holes.reserve(fractions.size());
    for (double f : fractions) holes.push_back({{line.x, y_min + length * f, line.z}, line.axis, radius, 24});
    return holes;
}

}  // namespace tarvok::heel
