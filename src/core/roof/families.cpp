/*
 * Defines the four reader families of the roof planners and the roof-return planner, and three
 * layer families, each pairing a reader family with a message for an empty building-direction
 * range. Each reader family sets the module name, the error class and the message prefixes used by
 * readers::fail and the readers, plus which number, option, outline and add variants apply. All
 * are constinit, so they are constant-initialized and safe to reach from another translation unit
 * before dynamic initialization runs.
 */
#include "families.hpp"

namespace tarvok::roof {

using readers::AddHelper;
using readers::NumberReader;
using readers::OptionReader;
using readers::OutlineHelpers;

// The only family with Required numbers and Text options; the other three use WithDefault and
// Flag.
constinit const readers::ReaderFamily kEnvelopeReaders{
    .module = "roof_envelope_planner",
    .error_name = "FinkRoofEnvelopeError",
    .invalid_prefix = "Missing or invalid Common Truss roof parameter: ",
    .not_finite_prefix = "Common Truss roof parameter is not finite: ",
    .degenerate = "Roof sheathing produced a degenerate profile",
    .number_reader = NumberReader::Required,
    .option_reader = OptionReader::Text,
    .outlines = OutlineHelpers::Ordered,
    .add = AddHelper::None,
};

constinit const readers::ReaderFamily kCladdingReaders{
    .module = "roof_cladding_planner",
    .error_name = "FinkRoofCladdingError",
    .invalid_prefix = "Missing or invalid roof-cladding parameter: ",
    .not_finite_prefix = "Roof-cladding parameter is not finite: ",
    .degenerate = "Roof cladding produced a degenerate profile",
    .number_reader = NumberReader::WithDefault,
    .option_reader = OptionReader::Flag,
    .outlines = OutlineHelpers::Varargs,
    .add = AddHelper::ScaleRequired,
};

constinit const readers::ReaderFamily kBattenReaders{
    .module = "roof_batten_planner",
    .error_name = "FinkRoofBattenError",
    .invalid_prefix = "Missing or invalid roof-batten parameter: ",
    .not_finite_prefix = "Roof-batten parameter is not finite: ",
    .degenerate = "Roof batten produced a degenerate profile",
    .number_reader = NumberReader::WithDefault,
    .option_reader = OptionReader::Flag,
    .outlines = OutlineHelpers::Varargs,
    .add = AddHelper::ScaleDefaultOne,
};

// Sets a missing-member prefix and, unlike the other three, no degenerate-profile message.
constinit const readers::ReaderFamily kReturnReaders{
    .module = "roof_return_planner",
    .error_name = "FinkRoofReturnError",
    .invalid_prefix = "Missing or invalid roof-return parameter: ",
    .not_finite_prefix = "Roof-return parameter is not finite: ",
    .missing_member_prefix = "Fink geometry is missing member ",
    .number_reader = NumberReader::WithDefault,
    .option_reader = OptionReader::Flag,
    .outlines = OutlineHelpers::None,
    .add = AddHelper::None,
};

constinit const LayerFamily kCladdingLayers{&kCladdingReaders, "Roof cladding has no valid building-direction length"};
constinit const LayerFamily kBattenLayers{&kBattenReaders, "Roof battens have no valid building-direction length"};
// No limits message: only longitudinal_limits reads it, and the offset and shaping helpers never
// do.
constinit const LayerFamily kReturnLayers{&kReturnReaders, nullptr};

}  // namespace tarvok::roof
