// Small pieces the heel-block, tie and insulation modules share: the exact
// "IMPERIAL" test of their inch sizes, tuples of
// new references, and pools of the objects that repeat across the records of
// one plan.
#pragma once

#include <nanobind/nanobind.h>

#include <array>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarvok::py {

namespace nb = nanobind;

// "IMPERIAL" when `unit_system` == "IMPERIAL" by the host's comparison, else
// "": the unit as an exact inch test sees it.
std::string_view exact_unit(nb::handle unit_system);

// Binds `_fixed_inches(value_inches, unit_system)`: the value as float(), kept
// when the unit is exactly "IMPERIAL" (the caller's own equality, tested
// first), else times 25.4. One binding for every module that exposes it.
void define_fixed_inches(nb::module_& m);

// A tuple of the given new references (the tuple takes them over).
nb::object tuple_of(std::vector<PyObject*> items);

// Objects shared by the records of one plan: texts that repeat (sides,
// locations, panel names) and outlines that repeat (every block of one side,
// the two faces of a plate) are made once per call. Records are immutable,
// so sharing is invisible to their readers. get() returns new references.
class TextPool {
public:
    TextPool() = default;
    TextPool(const TextPool&) = delete;
    TextPool& operator=(const TextPool&) = delete;
    ~TextPool();
    PyObject* get(std::string_view text);

private:
    std::unordered_map<std::string, PyObject*> texts_;
};

class OutlinePool {
public:
    OutlinePool() = default;
    OutlinePool(const OutlinePool&) = delete;
    OutlinePool& operator=(const OutlinePool&) = delete;
    ~OutlinePool();
    // The tuple of (u, v) pairs for `points`; the last few outlines are kept.
    PyObject* get(const std::vector<std::array<double, 2>>& points);

private:
    static constexpr std::size_t kKept = 4;
    std::deque<std::pair<std::vector<std::array<double, 2>>, PyObject*>> recent_;
};

}  // namespace tarvok::py
