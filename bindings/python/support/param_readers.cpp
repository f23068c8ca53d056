/*
 * Binds the planner value readers into a module from a static ReaderFamily descriptor. Each field
 * of the descriptor decides which number, option, sign, outline, add and member helpers are
 * defined and under which names. Values are fetched with the host's own lookups, arithmetic and
 * comparisons, then passed to the readers core (checked_float, checked_option, area, profile,
 * closed_profile, member_by_name) for the family's checks and messages. Every binding body runs
 * inside guarded, and every named argument accepts None, so errors come from the host or the core
 * rather than from nanobind's argument checks.
 */
#include "param_readers.hpp"

#include <string>
#include <vector>

#include "error_bridge.hpp"
#include "host_bridge.hpp"
#include "record_bridge.hpp"

namespace tarvok::py {

using namespace nb::literals;
using readers::ReaderFamily;

namespace {

nb::object check(PyObject* p) {
    if (!p) throw_host_error();
    return nb::steal(p);
}

// parameters.get(key, default), the host's own call.
nb::object call_get(nb::handle parameters, nb::handle key, nb::handle default_value) {
    // Looks up a get attribute rather than requiring a dict, so any object with get works. An
    // object without one raises the host's AttributeError.
    nb::object get = check(PyObject_GetAttrString(parameters.ptr(), "get"));
    return check(PyObject_CallFunctionObjArgs(get.ptr(), key.ptr(), default_value.ptr(), nullptr));
}

// A point coordinate as a float; only real numbers take part in the
// arithmetic of the area.
double coordinate(nb::handle value) {
    // Rejects non-numbers and complex numbers before calling float(). For example, the string
    // "1.5" gives TypeError "... not 'str'", while bool passes because it is an int.
    if (!PyNumber_Check(value.ptr()) || PyComplex_Check(value.ptr())) {
        PyErr_Format(PyExc_TypeError, "a point coordinate must be a real number, not '%.200s'",
                     Py_TYPE(value.ptr())->tp_name);
        throw_host_error();
    }
    return py_float(value);
}

// Extra items are ignored, and a one-item point raises the host's IndexError from the second
// lookup.
readers::Point indexed_point(nb::handle point) {
    nb::object x = check(PySequence_GetItem(point.ptr(), 0));
    nb::object z = check(PySequence_GetItem(point.ptr(), 1));
    return {coordinate(x), coordinate(z)};
}

// The points of a sized sequence (len() and indexing, as the area's formula
// reads them); anything without a length is the host's TypeError.
std::vector<readers::Point> indexed_points(nb::handle points) {
    // The length is checked before list(), so a generator fails with TypeError instead of being
    // consumed.
    if (PyObject_Size(points.ptr()) < 0) throw_host_error();
    nb::object list = check(PySequence_List(points.ptr()));
    std::vector<readers::Point> out;
    const Py_ssize_t n = PyList_GET_SIZE(list.ptr());
    out.reserve(static_cast<std::size_t>(n));
    for (Py_ssize_t i = 0; i < n; ++i) out.push_back(indexed_point(PyList_GET_ITEM(list.ptr(), i)));
    return out;
}

// (float(x), float(z)) of `x, z = point`.
readers::Point unpacked_point(nb::handle point) {
    std::vector<HostValuePtr> xz = PyValue(nb::borrow(point)).unpack(2);
    return {xz[0]->to_float(), xz[1]->to_float()};
}

// point[i] + vector[i] * scale, with the host's arithmetic.
nb::object add_component(nb::handle point, nb::handle vector, nb::handle scale, Py_ssize_t i) {
    nb::object p = check(PySequence_GetItem(point.ptr(), i));
    nb::object v = check(PySequence_GetItem(vector.ptr(), i));
    // vector[i] * scale is computed first, then point[i] + product, so int inputs stay int. For
    // example, (1, 2) + (3, 4) * 2 gives (7, 10).
    nb::object product = check(PyNumber_Multiply(v.ptr(), scale.ptr()));
    return check(PyNumber_Add(p.ptr(), product.ptr()));
}

bool compares(nb::handle value, int op) {
    // Compares against float 0.0; a value that cannot be ordered against a float raises through
    // throw_host_error.
    nb::object zero = check(PyFloat_FromDouble(0.0));
    const int r = PyObject_RichCompareBool(value.ptr(), zero.ptr(), op);
    if (r < 0) throw_host_error();
    return r == 1;
}

}  // namespace

// str(key) is taken up front for the core's messages. The fetch is passed to checked_float as a
// callback. A None or invalid default reads parameters[key], so a missing key is the host's
// KeyError; any other default goes through parameters.get.
double reader_float(const ReaderFamily& f, nb::handle parameters, nb::handle key, nb::handle default_value) {
    const std::string key_text = py_str(key);
    return readers::checked_float(f, key_text, [&]() -> HostValuePtr {
        if (!default_value.is_valid() || default_value.is_none())
            return std::make_unique<PyValue>(check(PyObject_GetItem(parameters.ptr(), key.ptr())));
        return std::make_unique<PyValue>(call_get(parameters, key, default_value));
    });
}

void define_reader_family(nb::module_& m, const ReaderFamily& family) {
    const ReaderFamily* f = &family;  // descriptors are static: safe to capture

    if (family.number_reader == readers::NumberReader::WithDefault) {
        m.def("_float", [f](nb::object parameters, nb::object key, nb::object default_value) {
            return guarded([&] { return reader_float(*f, parameters, key, default_value); });
        }, "parameters"_a.none(), "key"_a.none(), "default"_a.none() = nb::none());
    } else {
        // Required and RequiredAsFloat both land here and read by item with no default. Only
        // RequiredAsFloat is bound under the name _float.
        const bool named_float = family.number_reader == readers::NumberReader::RequiredAsFloat;
        m.def(named_float ? "_float" : "_required_float", [f](nb::object parameters, nb::object key) {
            return guarded([&] { return reader_float(*f, parameters, key, nb::handle()); });
        }, "parameters"_a.none(), "key"_a.none());
    }

    // Always reads with a default ("NO" unless given), uppercases str() of the result, and lets
    // checked_option check it against the family's choices using str(key).
    auto upper_option = [f](nb::handle parameters, nb::handle key, nb::handle default_value) {
        std::string upper = py_upper(call_get(parameters, key, default_value));
        return readers::checked_option(*f, py_str(key), upper);
    };
    if (family.option_reader == readers::OptionReader::Flag) {
        m.def("_yes", [upper_option](nb::object parameters, nb::object key, nb::object default_value) {
            // The test is exact after uppercasing: "yes" becomes "YES" and gives True, while "Y"
            // gives False.
            return guarded([&] { return std::string_view(upper_option(parameters, key, default_value)) == "YES"; });
        }, "parameters"_a.none(), "key"_a.none(), "default"_a.none() = "NO");
    } else {
        m.def("_option", [upper_option](nb::object parameters, nb::object key, nb::object default_value) {
            return guarded([&] { return nb::str(upper_option(parameters, key, default_value)); });
        }, "parameters"_a.none(), "key"_a.none(), "default"_a.none() = "NO");
    }

    // Returns the given object itself, so an int 3 stays int. Both 0 and -1 reach
    // fail_not_positive with str(label). NaN <= 0.0 is false, so NaN is passed through.
    m.def("_positive", [f](nb::object value, nb::object label) {
        return guarded([&] {
            if (compares(value, Py_LE)) readers::fail_not_positive(*f, py_str(label));
            return value;
        });
    }, "value"_a.none(), "label"_a.none());
    // -0.0 < 0.0 is false, so -0.0 passes _nonnegative.
    m.def("_nonnegative", [f](nb::object value, nb::object label) {
        return guarded([&] {
            if (compares(value, Py_LT)) readers::fail_negative(*f, py_str(label));
            return value;
        });
    }, "value"_a.none(), "label"_a.none());

    if (family.outlines != readers::OutlineHelpers::None) {
        // Ordered and Closed bind the area as _profile_area; every other outline kind except None
        // binds it as _area. Both read points through indexed_points.
        const bool ordered = family.outlines == readers::OutlineHelpers::Ordered ||
                             family.outlines == readers::OutlineHelpers::Closed;
        m.def(ordered ? "_profile_area" : "_area", [](nb::object points) {
            return guarded([&] { return readers::area(indexed_points(points)); });
        }, "points"_a.none());
    }
    if (family.outlines == readers::OutlineHelpers::Varargs) {
        // Arguments are taken as varargs, and each one must unpack into exactly two values.
        m.def("_profile", [f](nb::args points) {
            return guarded([&] {
                std::vector<readers::Point> pts;
                pts.reserve(points.size());
                for (nb::handle point : points) pts.push_back(unpacked_point(point));
                return from_points(readers::profile(*f, std::move(pts)));
            });
        });
    }
    if (family.outlines == readers::OutlineHelpers::Ordered) {
        m.def("_ordered_profile", [f](nb::object lower_eave, nb::object lower_ridge, nb::object upper_ridge,
                                      nb::object upper_eave) {
            return guarded([&] {
                // The same four objects, unconverted, kept or reversed.
                if (readers::ordered_profile_forward(*f, {indexed_point(lower_eave), indexed_point(lower_ridge),
                                                          indexed_point(upper_ridge), indexed_point(upper_eave)}))
                    return nb::make_tuple(lower_eave, lower_ridge, upper_ridge, upper_eave);
                // The points are converted only to choose the direction; a reversed result starts
                // at upper_eave.
                return nb::make_tuple(upper_eave, upper_ridge, lower_ridge, lower_eave);
            });
        }, "lower_eave"_a.none(), "lower_ridge"_a.none(), "upper_ridge"_a.none(), "upper_eave"_a.none());
    }

    if (family.outlines == readers::OutlineHelpers::Closed) {
        m.def("_ordered_profile", [f](nb::object points) {
            return guarded([&] {
                std::vector<readers::Point> pts;
                for (const HostValuePtr& point : PyValue(points).iterate())
                    pts.push_back(unpacked_point(object_of(*point)));
                return from_points(readers::closed_profile(*f, std::move(pts)));
            });
        }, "points"_a.none());
    }

    // The same lambda serves both add kinds. With ScaleDefaultOne the default is float 1.0, so int
    // points become floats: (1, 2) + (3, 4) gives (4.0, 6.0).
    auto add = [](nb::object point, nb::object vector, nb::object scale) {
        return guarded([&] {
            return nb::make_tuple(add_component(point, vector, scale, 0), add_component(point, vector, scale, 1));
        });
    };
    if (family.add == readers::AddHelper::ScaleRequired) {
        m.def("_add", add, "point"_a.none(), "vector"_a.none(), "scale"_a.none());
    } else if (family.add == readers::AddHelper::ScaleDefaultOne) {
        m.def("_add", add, "point"_a.none(), "vector"_a.none(), "scale"_a.none() = 1.0);
    }

    if (family.missing_member_prefix) {
        m.def("_member_by_name", [f](nb::object geometry, nb::object name) {
            return guarded([&] {
                HostValuePtr member = readers::member_by_name(*f, PyValue(geometry), PyValue(name));
                // nb::borrow takes a reference of its own, so the result outlives member.
                return nb::borrow(object_of(*member));
            });
        }, "geometry"_a.none(), "name"_a.none());
    }
}

}  // namespace tarvok::py
