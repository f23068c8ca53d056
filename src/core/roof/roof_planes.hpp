// Walking the roof planes of an envelope read by attribute.
#pragma once

#include <cstddef>
#include <type_traits>

#include "../host.hpp"
#include "../readers/param_readers.hpp"

namespace tarvok::roof {

// An envelope has two roof planes; an object offering endlessly many is refused.
inline constexpr std::size_t kMaxRoofPlanes = 1000;

// Calls `fn(plane)` for each of `roof_envelope.roof_planes` in iteration
// order, each plane read before the next is asked for. A `fn` that returns a
// bool ends the walk by returning false.
template <class Fn>
void for_each_roof_plane(const readers::ReaderFamily& f, const HostValue& roof_envelope, Fn&& fn) {
    HostIteratorPtr planes = roof_envelope.attr("roof_planes")->iter();
    std::size_t count = 0;
    while (HostValuePtr plane = planes->next()) {
        if (++count > kMaxRoofPlanes) readers::fail(f, "Roof envelope has too many roof planes");
        if constexpr (std::is_same_v<std::invoke_result_t<Fn&, const HostValue&>, bool>) {
            if (!fn(*plane)) return;
        } else {
            fn(*plane);
        }
    }
}

}  // namespace tarvok::roof
