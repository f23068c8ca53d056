// Inside the gutter-section solver: drawing from letters already clamped.
#pragma once

#include "gutter_section.hpp"

namespace tarvok::gutter {

// Outline, dimensions and bounds of a style from its clamped letters, with
// the finiteness check as the last step.
GutterSection draw_section(GutterStyle style, const GutterLetters& letters);

}  // namespace tarvok::gutter
