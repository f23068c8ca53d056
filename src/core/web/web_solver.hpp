// The web-solver template.
//
// Every web type (Double Fink, Howe, Queen post, ...) turns the Fink truss of
// the same parameters into a truss with its own webs: the Fink core computes
// the chords, the heel, every dimension and the gable-end member set from a
// copy of the parameters marked "FINK"; the web type keeps BC, TCL and TCR,
// builds its own webs and heel-mode members, and returns the Fink result with
// only `normal_members` replaced.
//
// One generic implementation serves every type; a `WebDescriptor` holds what
// differs between them (names, words of the messages, error class, slider
// reach, the datums and web-member functions, the heel-member builders).
//
// Geometry arguments: the functions below take a `FinkGeometry` record. When a
// host object is converted into one, only the attributes a function reads are
// needed; each function lists them in reading order.
//
// Unit system: every function here receives the unit text already in upper
// case and hands it to the Fink core unread otherwise.
//
// Truss type: the entry does not read "truss_type" itself. Its normalisation
// (the text form of parameters.get("truss_type", token), stripped of leading
// and trailing white space, upper-cased, every " " replaced by "_") follows the
// host language's own Unicode rules, so the caller computes it with the
// host's string operations and passes the result in as
// `truss_type_normalised`. Reading that value is the first thing an entry
// call does, before the heel plan is resolved.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "../error.hpp"
#include "../host.hpp"
#include "../fink/fink.hpp"
#include "../fink/records.hpp"
#include "datums.hpp"

namespace tarvok::web {

using fink::FinkGeometry;
using fink::FinkHeelPlan;
using fink::MemberProfile;
using fink::Point;

using Members = std::vector<MemberProfile>;

struct WebDescriptor;

// The type's datums: a new mapping from the shared geometry.
using DatumsFn = Datums (*)(const FinkGeometry& geometry);
// The type's web members (placed after BC, TCL, TCR).
using CoreMembersFn = Members (*)(const FinkGeometry& geometry);
// A heel-mode member builder: the template's or the type's own.
using HeelBuilderFn = Members (*)(const WebDescriptor& desc, const FinkGeometry& geometry);

// Datums keys read by a vertical heel builder. The strut form that ends at a
// diagonal web reads all three (the web's corner on the top chord's underside
// and the web's angle); the form that ends at the face of a vertical web
// reads only `x` (that face's station).
struct HeelStrutKeys {
    const char* x = nullptr;
    const char* y = nullptr;
    const char* angle = nullptr;
};

// Names of the geometry attributes a function reads, in reading order (a host
// object converted into a `FinkGeometry` needs only these).
using GeometryFields = std::span<const char* const>;

// How a module publishes its web-members function.
struct WebMembersForm {
    const char* name = nullptr;  // the bound name; nullptr: _<suffix>_core_members
    bool single = false;         // returns its one member itself rather than a tuple
    bool before_base = false;    // defined before _base_members rather than after the datums
};

struct WebDescriptor {
    const char* module;          // "double_fink_truss_solver"
    const char* suffix;          // "double_fink": calculate_<suffix>, resolve_<suffix>_heel, _<suffix>_datums
    const char* token;           // "DOUBLE_FINK": the truss type and the default of "truss_type"
    const char* alias;           // "DOUBLEFINK", or nullptr when the type has none
    const char* type_name;       // "Double Fink": the type message and the error's doc text ("King Post")
    const char* type_word;       // "Double Fink": every other message ("King")
    const char* error_name;      // "DoubleFinkCalculationError"
    const char* error_doc;       // "Raised when the captured parameters cannot produce a Double Fink truss."
    double slider_divisor;       // the slider reaches span / divisor along the top chord (8.0 or 10.0)
    DatumsFn datums;             // nullptr when the type publishes no datums
    CoreMembersFn core_members;  // the type's web members
    HeelBuilderFn wedge;         // `wedge_members` or the type's own
    HeelBuilderFn slider;        // `slider_members` or the type's own
    HeelBuilderFn vertical;      // `vertical_members` (strut to a diagonal web) or another form
    HeelStrutKeys strut_keys;    // datums keys the vertical builder reads
    bool has_guard_nonzero;      // the module defines `_guard_nonzero`

    // Optional, for types whose slots differ from the template's; the
    // defaults are the template's.
    WebMembersForm web_form = {};
    GeometryFields core_fields = {};      // read by core_members (empty: the datums' fields)
    GeometryFields vertical_fields = {};  // read by vertical (empty: the template's fields)

    ErrorClass error_class() const { return ErrorClass{module, error_name}; }
    std::string entry_name() const { return std::string("calculate_") + suffix; }
    std::string heel_resolver_name() const { return std::string("resolve_") + suffix + "_heel"; }
    std::string datums_name() const { return std::string("_") + suffix + "_datums"; }
    std::string core_members_name() const {
        return web_form.name != nullptr ? std::string(web_form.name) : std::string("_") + suffix + "_core_members";
    }
    // "calculate_double_fink requires Truss Type = Double Fink"
    std::string type_message() const { return entry_name() + " requires Truss Type = " + type_name; }
    // "Unsupported Double Fink heel type: "
    std::string heel_message() const { return std::string("Unsupported ") + type_word + " heel type: "; }
};

// Raises the module's own error class with `message`.
[[noreturn]] void fail(const WebDescriptor& desc, const std::string& message);

// `value` unchanged when its magnitude is above the tolerance; otherwise (NaN
// included) the module's error with `message`.
double guard_nonzero(const WebDescriptor& desc, double value, const std::string& message);

// The caller's parameters seen with "truss_type" set to "FINK": every other
// key is read from the caller's mapping, which is never changed.
class FinkParameters final : public Parameters {
public:
    explicit FinkParameters(const Parameters& base) : base_(base) {}
    HostValuePtr item(std::string_view key) const override;
    HostValuePtr get(std::string_view key) const override;
    HostValuePtr get(std::string_view key, std::string_view default_text) const override;
    HostValuePtr get(std::string_view key, double default_number) const override;

private:
    const Parameters& base_;
};

// The Fink copy of `parameters` (a view; keep `parameters` alive while it is used).
inline FinkParameters as_fink_parameters(const Parameters& parameters) { return FinkParameters(parameters); }

// The Fink truss of the Fink copy. A FinkCalculationError is raised again as
// the module's class with the same text, the Fink error as its cause; any
// other error passes unchanged.
FinkGeometry shared_common_geometry(const WebDescriptor& desc, const Parameters& parameters,
                                    const std::string& unit_upper);

// The Fink heel plan of the Fink copy, with the same conversion of errors.
FinkHeelPlan resolve_web_heel(const WebDescriptor& desc, const Parameters& parameters, const std::string& unit_upper);

// BC, TCL, TCR of `geometry.normal_members`, looked up in that order; a missing
// chord fails with the Fink core's own error.
// Reads: normal_members.
Members base_members(const FinkGeometry& geometry);

// The first checks of the wedge and slider builders: a missing, NaN or
// non-positive lumber depth is refused before anything else is read.
void check_wedge_depth(const WebDescriptor& desc, const std::optional<double>& wedge_depth);
void check_slider_depth(const WebDescriptor& desc, const std::optional<double>& slider_depth);

// The wedge blocks WDGL, WDGR of a "WEDGE" heel.
// Reads: wedge_depth, phi, bottom_chord_depth, buttcut, scarf_total, bottom_chord_top, span.
Members wedge_members(const WebDescriptor& desc, const FinkGeometry& geometry);

// The sliders SLDRL, SLDRR of a "SLIDER_2X4" / "SLIDER_2X6" heel; the left one
// reaches span / desc.slider_divisor, grain +phi (left) and -phi (right).
// Reads: slider_depth, phi, span, scarf_total, bottom_chord_top.
Members slider_members(const WebDescriptor& desc, const FinkGeometry& geometry);

// (span - x, z) of every point, in the same order: a right-hand member's
// outline from its left twin's.
std::vector<Point> mirror_all(double span, const std::vector<Point>& points);

// The heel webs HWL, HWR of a "VERTICAL" heel: one web depth wide against
// each bearing line, the slanted top edge on the top chord's underside
// (z = tan_phi * x), grain pi / 2.
Members heel_webs(double web_depth, double tan_phi, double bottom_z, double span);

// The angle of a strut whose edge passes a corner `rise` above and `run`
// along from where the strut starts, `web_half` off its centre line: the
// root of tan(theta) = (rise - web_half / cos(theta)) / run, taken as one
// step from `alpha1` (the slope of the line to the corner) and exactly two
// more. A cosine within the tolerance fails with "The selected dimensions
// produce an invalid <type word> strut angle".
double fitted_strut_angle(const WebDescriptor& desc, double rise, double run, double web_half, double alpha1);

// The "VERTICAL" heel members HWL, HWR, STL, STR whose struts run from each
// heel web's top inner corner down to the bottom chord, the left strut's foot
// at x = `foot_x` (a vertical web's heel-side face, or the king post's). A
// strut rising more than 10 degrees has its foot scarfed along the bottom
// chord; a flatter one has its angle fitted (see fitted_strut_angle). Grain
// -theta (left) and +theta (right).
// Reads: phi, web_depth, span, bottom_chord_top.
Members heel_corner_strut_members(const WebDescriptor& desc, const FinkGeometry& geometry, double foot_x);

// The "VERTICAL" heel members HWL, HWR, STL, STR whose struts run from the foot
// of the heel web to the corner of the type's outermost diagonal web
// (desc.strut_keys of desc.datums). Errors of the datums function pass unchanged.
// Reads: phi, web_depth, span, bottom_chord_top, then what desc.datums reads
// (for the Fink family: phi, web_depth, span, scarf_total, peak_x, peak_y,
// bottom_chord_top).
Members vertical_members(const WebDescriptor& desc, const FinkGeometry& geometry);

// The public entry (calculate_<suffix>). `truss_type_normalised` is the
// normalised "truss_type" (see above); the unit text is already upper case.
// After the whole member set is validated, the type's own webs (not the
// chords, not the heel members) are tested in order: the first whose outline
// crosses itself fails with "The selected dimensions produce an invalid
// <type word> <name without its side letter> web".
// Reads of `parameters`: none of its own; the Fink core reads the Fink copy.
FinkGeometry calculate_web(const WebDescriptor& desc, const Parameters& parameters,
                           const std::string& truss_type_normalised, const std::string& unit_upper);

// True when `truss_type_normalised` names the descriptor's type (token or alias).
bool accepts_truss_type(const WebDescriptor& desc, const std::string& truss_type_normalised);

}  // namespace tarvok::web
