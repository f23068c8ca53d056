/*
 * Registers a reader family's Python helpers on a module: number and option readers, sign checks,
 * outline area and profile helpers, an add helper and member lookup, each picked by one of the
 * family descriptor's enum or pointer fields. Every bound body runs inside guarded, so failures
 * raised through check or throw_host_error reach Python as core host errors. Parameters are read
 * either through the core's readers over a PyParameters or PyParametersDefault view (text-key
 * families) or with the host's own item and get calls. Points become readers::Point for the core's
 * arithmetic, and profiles go back to Python through from_points.
 */
#include "support/host/param_readers.hpp"

#include <string>
#include <vector>

#include "support/host/error_bridge.hpp"
#include "support/host/host_bridge.hpp"
#include "support/records/record_bridge.hpp"

namespace tarvok::py {

using namespace nb::literals;
using readers::ReaderFamily;

namespace {

// parameters.get(key, default), the host's own call.
nb::object call_get(nb::handle parameters, nb::handle key, nb::handle default_value) {
    // `get` is looked up as an attribute on every call instead of using the dict protocol, so any
    // object with its own get method is honoured.
    nb::object get = check(PyObject_GetAttrString(parameters.ptr(), "get"));
    return check(PyObject_CallFunctionObjArgs(get.ptr(), key.ptr(), default_value.ptr(), nullptr));
}

// A point coordinate as a float; only real numbers take part in the
// arithmetic of the area.
double coordinate(nb::handle value) {
    // PyNumber_Check accepts complex numbers, so they are excluded by name; the TypeError is set
    // first so that throw_host_error wraps it.
    if (!PyNumber_Check(value.ptr()) || PyComplex_Check(value.ptr())) {
        PyErr_Format(PyExc_TypeError, "a point coordinate must be a real number, not '%.200s'",
                     Py_TYPE(value.ptr())->tp_name);
        throw_host_error();
    }
    return py_float(value);
}

// Only indices 0 and 1 are read: extra items are ignored, and a shorter point raises the host's
// IndexError through check.
readers::Point indexed_point(nb::handle point) {
    nb::object x = check(PySequence_GetItem(point.ptr(), 0));
    nb::object z = check(PySequence_GetItem(point.ptr(), 1));
    return {coordinate(x), coordinate(z)};
}

// The points of a sized sequence (len() and indexing, as the area's formula
// reads them); anything without a length is the host's TypeError.
std::vector<readers::Point> indexed_points(nb::handle points) {
    // The size check comes first, so an object without len(), such as a generator that
    // PySequence_List would still accept, fails with the host's TypeError.
    if (PyObject_Size(points.ptr()) < 0) throw_host_error();
    // The list fixes the items once, so the unchecked GET_SIZE and GET_ITEM macros can borrow from
    // it safely.
    nb::object list = check(PySequence_List(points.ptr()));
    std::vector<readers::Point> out;
    const Py_ssize_t n = PyList_GET_SIZE(list.ptr());
    out.reserve(static_cast<std::size_t>(n));
    for (Py_ssize_t i = 0; i < n; ++i) out.push_back(indexed_point(PyList_GET_ITEM(list.ptr(), i)));
    return out;
}

// (float(x), float(z)) of `x, z = point`.
readers::Point unpacked_point(nb::handle point) {
    // Conversion goes through the host value's to_float, not coordinate(), so no real-number check
    // is made here.
    std::vector<HostValuePtr> xz = PyValue(nb::borrow(point)).unpack(2);
    return {xz[0]->to_float(), xz[1]->to_float()};
}

// point[i] + vector[i] * scale, with the host's arithmetic.
nb::object add_component(nb::handle point, nb::handle vector, nb::handle scale, Py_ssize_t i) {
    nb::object p = check(PySequence_GetItem(point.ptr(), i));
    nb::object v = check(PySequence_GetItem(vector.ptr(), i));
    // Python's own number protocol keeps ints as ints and honours custom number types; point (1,
    // 2), vector (3, 4), scale 2 gives (7, 10).
    nb::object product = check(PyNumber_Multiply(v.ptr(), scale.ptr()));
    return check(PyNumber_Add(p.ptr(), product.ptr()));
}

bool compares(nb::handle value, int op) {
    // The value's own comparison against float 0.0 decides; r is -1 on error, 1 for true and 0 for
    // false.
    nb::object zero = check(PyFloat_FromDouble(0.0));
    const int r = PyObject_RichCompareBool(value.ptr(), zero.ptr(), op);
    if (r < 0) throw_host_error();
    return r == 1;
}

// The family's number read: by item when `default_value` is not valid, else
// get with that very object as the default.
double bound_float(const ReaderFamily& f, nb::handle parameters, nb::handle key, nb::handle default_value) {
    // str(key) serves the core's text lookups and messages; the non-text branch still passes the
    // original key object to the host.
    const std::string key_text = py_str(key);
    if (f.text_keys) {
        // With no default the key is required and is read by item.
        if (!default_value.is_valid()) return readers::required_float(f, PyParameters(parameters), key_text);
        // The 0.0 is never used: PyParametersDefault ignores the reader's default and passes the
        // caller's default object to parameters.get.
        return readers::float_or(f, PyParametersDefault(parameters, default_value), key_text, 0.0);
    }
    // Non-text-key families read with the original key object, so non-str keys work; checked_float
    // applies the family's checks to whatever comes back.
    return readers::checked_float(f, key_text, [&]() -> HostValuePtr {
        if (!default_value.is_valid())
            return std::make_unique<PyValue>(check(PyObject_GetItem(parameters.ptr(), key.ptr())));
        return std::make_unique<PyValue>(call_get(parameters, key, default_value));
    });
}

}  // namespace

// None counts as no default, so _float(p, k) and _float(p, k, None) both require the key.
double reader_float(const ReaderFamily& f, nb::handle parameters, nb::handle key, nb::handle default_value) {
    return bound_float(f, parameters, key, default_value.is_valid() && !default_value.is_none() ? default_value : nb::handle());
}

// Unlike indexed_points there is no len() check: any iterable is accepted, and each item is
// converted by to_point.
double float_points_area(nb::handle points) {
    nb::object items = check(PySequence_List(points.ptr()));
    std::vector<readers::Point> pts;
    for (nb::handle p : items) pts.push_back(to_point(p));
    return readers::area(pts);
}

void define_reader_family(nb::module_& m, const ReaderFamily& family) {
    const ReaderFamily* f = &family;  // descriptors are static: safe to capture

    // The descriptor's own name wins; otherwise Required families get "_required_float" and every
    // other reader gets "_float".
    const char* number_name = family.number_name ? family.number_name
                              : family.number_reader == readers::NumberReader::Required ? "_required_float"
                                                                                        : "_float";
    switch (family.number_reader) {
        case readers::NumberReader::WithDefault:
            m.def(number_name, [f](nb::object parameters, nb::object key, nb::object default_value) {
                return guarded([&] { return reader_float(*f, parameters, key, default_value); });
            }, "parameters"_a.none(), "key"_a.none(), "default"_a.none() = nb::none());
            break;
        case readers::NumberReader::Required:
            m.def(number_name, [f](nb::object parameters, nb::object key) {
                return guarded([&] { return bound_float(*f, parameters, key, nb::handle()); });
            }, "parameters"_a.none(), "key"_a.none());
            break;
        case readers::NumberReader::Get:
        // Get makes default a required argument and passes None through as the default object,
        // unlike WithDefault; GetOrZero defaults it to 0.0.
        case readers::NumberReader::GetOrZero: {
            auto get = [f](nb::object parameters, nb::object key, nb::object default_value) {
                return guarded([&] { return bound_float(*f, parameters, key, default_value); });
            };
            if (family.number_reader == readers::NumberReader::Get)
                m.def(number_name, get, "parameters"_a.none(), "key"_a.none(), "default"_a.none());
            else
                m.def(number_name, get, "parameters"_a.none(), "key"_a.none(), "default"_a.none() = 0.0);
            break;
        }
    }

    // Text-key families let the core read the option with the caller's default in place of its
    // own; the others upper-case str(parameters.get(key, default)) and have the core check it.
    auto upper_option = [f](nb::handle parameters, nb::handle key, nb::handle default_value) {
        if (f->text_keys) return readers::option(*f, PyParametersDefault(parameters, default_value), py_str(key));
        std::string upper = py_upper(call_get(parameters, key, default_value));
        return readers::checked_option(*f, py_str(key), upper);
    };
    if (family.option_reader == readers::OptionReader::Flag) {
        m.def("_yes", [upper_option](nb::object parameters, nb::object key, nb::object default_value) {
            // The comparison is on the upper-cased text, so "yes" and "Yes" both give True, and
            // the default "NO" gives False.
            return guarded([&] { return std::string_view(upper_option(parameters, key, default_value)) == "YES"; });
        }, "parameters"_a.none(), "key"_a.none(), "default"_a.none() = "NO");
    } else if (family.option_reader == readers::OptionReader::Text) {
        m.def("_option", [upper_option](nb::object parameters, nb::object key, nb::object default_value) {
            return guarded([&] { return nb::str(upper_option(parameters, key, default_value)); });
        }, "parameters"_a.none(), "key"_a.none(), "default"_a.none() = "NO");
    }

    // HostCompare needs only < and <= against 0.0 from the value; the other modes convert it with
    // float() first. Every variant returns the value object unchanged.
    if (family.sign_checks == readers::SignChecks::HostCompare) {
        m.def("_positive", [f](nb::object value, nb::object label) {
            return guarded([&] {
                if (compares(value, Py_LE)) readers::fail_not_positive(*f, py_str(label));
                return value;
            });
        }, "value"_a.none(), "label"_a.none());
        m.def("_nonnegative", [f](nb::object value, nb::object label) {
            return guarded([&] {
                if (compares(value, Py_LT)) readers::fail_negative(*f, py_str(label));
                return value;
            });
        }, "value"_a.none(), "label"_a.none());
    } else if (family.sign_checks != readers::SignChecks::None) {
        m.def("_positive", [f](nb::object value, nb::object label) {
            return guarded([&] {
                readers::positive(*f, py_float(value), py_str(label));
                return value;
            });
        }, "value"_a.none(), "label"_a.none());
        // _nonnegative exists only for Float; the remaining non-None modes define _positive alone.
        if (family.sign_checks == readers::SignChecks::Float) {
            m.def("_nonnegative", [f](nb::object value, nb::object label) {
                return guarded([&] {
                    readers::nonnegative(*f, py_float(value), py_str(label));
                    return value;
                });
            }, "value"_a.none(), "label"_a.none());
        }
    }

    if (family.outlines == readers::OutlineHelpers::VarargsFloat) {
        m.def("_area", [](nb::object points) { return guarded([&] { return float_points_area(points); }); },
              "points"_a.none());
    } else if (family.outlines != readers::OutlineHelpers::None) {
        // One lambda serves every non-VarargsFloat area helper: points are read by len() and
        // index, with real-number coordinates.
        auto area = [](nb::object points) { return guarded([&] { return readers::area(indexed_points(points)); }); };
        if (family.outlines == readers::OutlineHelpers::PlaneAreas) {
            m.def("_xz_area", area, "points"_a.none());
            m.def("_xy_area", area, "points"_a.none());
        } else {
            // Ordered, Cleaned and Closed families call the helper _profile_area; the rest call it
            // _area.
            const bool ordered = family.outlines == readers::OutlineHelpers::Ordered ||
                                 family.outlines == readers::OutlineHelpers::Cleaned ||
                                 family.outlines == readers::OutlineHelpers::Closed;
            m.def(ordered ? "_profile_area" : "_area", area, "points"_a.none());
        }
    }
    if (family.outlines == readers::OutlineHelpers::Varargs || family.outlines == readers::OutlineHelpers::VarargsFloat) {
        // Each positional argument is one point, unpacked as x, z.
        m.def("_profile", [f](nb::args points) {
            return guarded([&] {
                std::vector<readers::Point> pts;
                pts.reserve(points.size());
                for (nb::handle point : points) pts.push_back(unpacked_point(point));
                return from_points(readers::profile(*f, std::move(pts)));
            });
        }, nb::sig("def _profile(*points) -> object"));
    }
    if (family.outlines == readers::OutlineHelpers::Closed) {
        m.def("_ordered_profile", [f](nb::object points) {
            return guarded([&] {
                std::vector<readers::Point> pts;
                // Any iterable of points is accepted here, each item unpacked as x, z.
                for (const HostValuePtr& point : PyValue(points).iterate())
                    pts.push_back(unpacked_point(object_of(*point)));
                return from_points(readers::closed_profile(*f, std::move(pts)));
            });
        }, "points"_a.none());
    }
    if (family.outlines == readers::OutlineHelpers::Cleaned) {
        m.def("_profile", [f](nb::args points) {
            return guarded([&] {
                // (float(point[0]), float(point[1])) of each point.
                std::vector<readers::Point> pts;
                pts.reserve(points.size());
                // point_of reads each point through the core's own host-value interface.
                for (nb::handle point : points) pts.push_back(readers::point_of(PyValue(nb::borrow(point))));
                return from_points(readers::cleaned_profile(*f, std::move(pts)));
            });
        }, nb::sig("def _profile(*points) -> object"));
    }
    if (family.outlines == readers::OutlineHelpers::Ordered) {
        m.def("_ordered_profile", [f](nb::object lower_eave, nb::object lower_ridge, nb::object upper_ridge,
                                      nb::object upper_eave) {
            return guarded([&] {
                // The same four objects, unconverted, kept or reversed.
                if (readers::ordered_profile_forward(*f, {indexed_point(lower_eave), indexed_point(lower_ridge),
                                                          indexed_point(upper_ridge), indexed_point(upper_eave)}))
                    return nb::make_tuple(lower_eave, lower_ridge, upper_ridge, upper_eave);
                // The points are checked as numbers, but the tuple holds the caller's own objects
                // in reverse order.
                return nb::make_tuple(upper_eave, upper_ridge, lower_ridge, lower_eave);
            });
        }, "lower_eave"_a.none(), "lower_ridge"_a.none(), "upper_ridge"_a.none(), "upper_eave"_a.none());
    }

    auto add = [](nb::object point, nb::object vector, nb::object scale) {
        return guarded([&] {
            // x is computed before z, so a failure in component 0 stops before component 1 is
            // read.
            return nb::make_tuple(add_component(point, vector, scale, 0), add_component(point, vector, scale, 1));
        });
    };
    if (family.add == readers::AddHelper::ScaleRequired) {
        m.def("_add", add, "point"_a.none(), "vector"_a.none(), "scale"_a.none());
    } else if (family.add == readers::AddHelper::ScaleDefaultOne) {
        m.def("_add", add, "point"_a.none(), "vector"_a.none(), "scale"_a.none() = 1.0);
    }

    // The helper exists only when the family has a missing-member prefix; the object returned is
    // the very member the core found, not a copy.
    if (family.missing_member_prefix) {
        m.def("_member_by_name", [f](nb::object geometry, nb::object name) {
            return guarded([&] {
                HostValuePtr member = readers::member_by_name(*f, PyValue(geometry), PyValue(name));
                return nb::borrow(object_of(*member));
            });
        }, "geometry"_a.none(), "name"_a.none());
    }
}

}  // namespace tarvok::py
