// The helpers every plate plan rests on: inch sizes, plate settings read from
// the caller's mapping, and checked metal plates.
#include <cmath>

#include "../fink/fink.hpp"
#include "plates.hpp"

namespace tarvok::plates {

double fixed_inches(double value_inches, std::string_view unit_system) {
    return fink::fixed_inches(value_inches, unit_system);
}

// The default goes to the host's get, so a missing key yields the default, and that default passes
// through the same conversion checks.
double parameter_float(const Parameters& parameters, std::string_view key, double default_value) {
    HostValuePtr value = parameters.get(key, default_value);
    return parameter_float_of(*value, key);
}

double parameter_float_of(const HostValue& value, std::string_view key) {
    double number = 0.0;
    try {
        number = value.to_float();
    } catch (const CoreError& e) {
        // Errors that did not come from the host are rethrown untouched.
        if (!e.is_host()) throw;
        switch (e.host_kind()) {
            case HostErrorKind::Type:
            case HostErrorKind::Value:
            // Overflow is reported here as an invalid parameter, together with the type and value
            // kinds; host errors of any other kind pass unchanged.
            case HostErrorKind::Overflow:
                throw CoreError(kPlateError, "Missing or invalid connector-plate parameter: " + std::string(key), e);
            default:
                throw;
        }
    }
    // A value that converts but is NaN or infinite fails with its own message, with no cause
    // chained.
    if (!std::isfinite(number)) fail("Connector-plate parameter is not finite: " + std::string(key));
    return number;
}

std::string plate_unit_system(const HostValue& unit_system) {
    // The value is compared after upper-casing, and the upper-cased form is what later reaches
    // fixed_inches.
    std::string unit = unit_system.upper_text();
    if (unit != "IMPERIAL" && unit != "METRIC") fail("The connector-plate unit system is invalid");
    return unit;
}

PlateSettings read_plate_settings(const Parameters& parameters, const HostValue& unit_system,
                                  double default_thickness_inches) {
    PlateSettings s;
    s.unit_system = plate_unit_system(unit_system);
    s.option = upper_choice(parameters, "plates_option", "OFF");
    s.plate_type = upper_choice(parameters, "plate_type", "METAL");
    // plates_option defaults to "OFF" and plate_type to "METAL"; the thickness default is already
    // in the chosen unit system.
    s.thickness = parameter_float(parameters, "plate_thickness", fixed_inches(default_thickness_inches, s.unit_system));
    return s;
}

PlateFault plate_fault(double center_x, double center_z, double width, double height, double rotation) {
    // Finiteness is checked first, so a NaN width reports NonFinite rather than NonPositive; a
    // width or height of exactly zero gives NonPositive. Rotation is only checked for finiteness.
    for (double v : {center_x, center_z, width, height, rotation})
        if (!std::isfinite(v)) return PlateFault::NonFinite;
    if (width <= 0.0 || height <= 0.0) return PlateFault::NonPositive;
    return PlateFault::None;
}

void fail_plate(std::string_view name, PlateFault fault) {
    std::string message = "Connector plate ";
    message += name;
    message += fault == PlateFault::NonFinite ? " contains a non-finite calculation" : " must have positive dimensions";
    fail(message);
}

MetalPlate make_plate(std::string name, double center_x, double center_z, double width, double height,
                      double rotation) {
    PlateFault fault = plate_fault(center_x, center_z, width, height, rotation);
    // A faulty plate is passed to fail_plate, with its name, before any plate is built.
    if (fault != PlateFault::None) fail_plate(name, fault);
    return MetalPlate{std::move(name), center_x, center_z, width, height, rotation};
}

void append_plate_pair(std::vector<MetalPlate>& plates, std::string left_name, std::string right_name, double left_x,
                       double span, double z, double width, double height, double left_rotation,
                       double right_rotation) {
    plates.push_back(make_plate(std::move(left_name), left_x, z, width, height, left_rotation));
    // The right plate mirrors the left one about the span: with span 360 and left_x 6, it sits at
    // 354, with the same z and size. The left plate is pushed first.
    plates.push_back(make_plate(std::move(right_name), span - left_x, z, width, height, right_rotation));
}

// Host conversion errors from here pass unwrapped, with no connector-plate message.
double float_attr(const HostValue& record, std::string_view field) { return record.attr(field)->to_float(); }

}  // namespace tarvok::plates
