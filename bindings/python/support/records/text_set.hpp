// A module constant that is a set of texts, built once at import.
#pragma once

#include <nanobind/nanobind.h>

namespace tarvok::py {

// A new `set` of the given texts.
template <class Texts>
nanobind::object text_set(const Texts& texts) {
    nanobind::set items;
    for (const char* t : texts) items.add(nanobind::str(t));
    return items;
}

}  // namespace tarvok::py
