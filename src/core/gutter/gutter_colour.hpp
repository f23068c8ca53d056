// Inside the gutter plan: the gutter colour, validated.
#pragma once

#include <string>

#include "../host.hpp"

namespace tarvok::gutter {

// str(parameters.get("gutter_material", "FFFFFF")).upper() without its leading
// "#" characters: exactly six characters, each 0-9 or A-F. Anything else
// fails with FinkGutterError; six characters that are not all hexadecimal
// digits carry a ValueError as the cause (the host's own message when its
// int(text, 16) would refuse the text too).
std::string gutter_colour(const Parameters& parameters);

}  // namespace tarvok::gutter
