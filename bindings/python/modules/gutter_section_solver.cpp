// tarvok_truss_core.gutter_section_solver: the cross-sections of the four
// gutter styles and the drawing primitives they are made of.
#include <nanobind/nanobind.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/host/module_def.hpp"
#include "gutter/gutter_section.hpp"
#include "support/host/error_bridge.hpp"
#include "support/host/host_bridge.hpp"
#include "support/host/module_state.hpp"

namespace nb = nanobind;
using namespace nb::literals;
using namespace tarvok;
using namespace tarvok::py;

namespace {

// Texts of the result mappings, made once at import.
struct SectionTexts {
    // Interned key strings for the dicts that section_dict and dimension_dict build, filled once
    // by define_texts.
    ImportedObject style, outline, dimensions, bounds, axis, start, end, side, label;
    // Indexed by the integer value of gutter::GutterStyle, one slot for each of K5, U6, D5 and E7.
    ImportedObject tokens[4];  // by GutterStyle
    ImportedObject words[7];   // axes and sides, as kWords
};
// One shared instance; define_texts must fill it before any result dict is built.
SectionTexts texts;
// Each word's position here is also its slot in texts.words, so reordering this array moves the
// slots too.
constexpr const char* kWords[7] = {"x", "y", "top", "bottom", "left", "right_top", "right_bottom"};

// Linear search of the seven words. A text outside kWords yields an empty handle.
nb::handle word(const char* text) {
    for (std::size_t i = 0; i < 7; ++i)
        if (std::strcmp(text, kWords[i]) == 0) return texts.words[i].get();
    return nb::handle();
}

// PyDict_SetItem adds its own references to key and value. A negative result raises the pending
// Python error.
void set_item(nb::handle dict, const ImportedObject& key, nb::handle value) {
    if (PyDict_SetItem(dict.ptr(), key.get().ptr(), value.ptr()) < 0) throw nb::python_error();
}

// Each pair goes into the list before its floats are made. If a float allocation throws, the
// partly filled pair is released along with the list.
nb::object point_list(const gutter::Outline& points) {
    nb::object list = check_python(PyList_New(static_cast<Py_ssize_t>(points.size())));
    for (std::size_t i = 0; i < points.size(); ++i) {
        PyObject* pair = PyTuple_New(2);
        if (!pair) throw nb::python_error();
        PyList_SET_ITEM(list.ptr(), static_cast<Py_ssize_t>(i), pair);
        PyObject* x = PyFloat_FromDouble(points[i].x);
        if (!x) throw nb::python_error();
        PyTuple_SET_ITEM(pair, 0, x);
        PyObject* y = PyFloat_FromDouble(points[i].y);
        if (!y) throw nb::python_error();
        PyTuple_SET_ITEM(pair, 1, y);
    }
    return list;
}

// A new list of the given objects, themselves.
nb::object list_of(std::initializer_list<nb::handle> items) {
    // inc_ref is needed because PyList_SET_ITEM takes over a reference. This way the caller's
    // objects stay owned by the caller as well.
    nb::object list = check_python(PyList_New(static_cast<Py_ssize_t>(items.size())));
    Py_ssize_t i = 0;
    for (nb::handle item : items) PyList_SET_ITEM(list.ptr(), i++, item.inc_ref().ptr());
    return list;
}

// A list of the host values' Python objects, each with a reference added for the list.
nb::object objects_list(const std::vector<HostValuePtr>& values) {
    nb::object list = check_python(PyList_New(static_cast<Py_ssize_t>(values.size())));
    for (std::size_t i = 0; i < values.size(); ++i)
        PyList_SET_ITEM(list.ptr(), static_cast<Py_ssize_t>(i), object_of(*values[i]).inc_ref().ptr());
    return list;
}

// A dict with the keys axis, start, end, side and label. start and end become new floats; axis,
// side and label are stored as passed.
nb::object dimension_dict(nb::handle axis, double start, double end, nb::handle side, nb::handle label) {
    nb::object d = check_python(PyDict_New());
    set_item(d, texts.axis, axis);
    // The temporary float object drops its reference at the end of the statement. The dict keeps
    // the reference that PyDict_SetItem added.
    set_item(d, texts.start, check_python(PyFloat_FromDouble(start)));
    set_item(d, texts.end, check_python(PyFloat_FromDouble(end)));
    set_item(d, texts.side, side);
    set_item(d, texts.label, label);
    return d;
}

nb::object section_dict(const gutter::GutterSection& s) {
    nb::object dims = check_python(PyTuple_New(static_cast<Py_ssize_t>(s.dimensions.size())));
    for (std::size_t i = 0; i < s.dimensions.size(); ++i) {
        const gutter::SectionDimension& d = s.dimensions[i];
        // Axis and side go through word, so they reuse the interned strings. The label becomes a
        // new string taken from its data and size.
        nb::object one = dimension_dict(word(d.axis), d.start, d.end, word(d.side),
                                        nb::str(d.label.data(), d.label.size()));
        PyTuple_SET_ITEM(dims.ptr(), static_cast<Py_ssize_t>(i), one.release().ptr());
    }
    nb::object bounds = check_python(PyTuple_New(4));
    for (Py_ssize_t i = 0; i < 4; ++i)
        PyTuple_SET_ITEM(bounds.ptr(), i, check_python(PyFloat_FromDouble(s.bounds[static_cast<std::size_t>(i)])).release().ptr());
    nb::object result = check_python(PyDict_New());
    // The style value is the interned token stored for that style's index.
    set_item(result, texts.style, texts.tokens[static_cast<int>(s.style)].get());
    set_item(result, texts.outline, point_list(s.outline));
    set_item(result, texts.dimensions, dims);
    set_item(result, texts.bounds, bounds);
    return result;
}

// Interns every key, token and word once. The result dicts then share these string objects. Module
// init runs this right after init_shared_objects, before any function can be called.
void define_texts() {
    auto intern = [](ImportedObject& slot, const char* text) {
        nb::object s = check_python(PyUnicode_InternFromString(text));
        slot.set(s);
    };
    intern(texts.style, "style");
    intern(texts.outline, "outline");
    intern(texts.dimensions, "dimensions");
    intern(texts.bounds, "bounds");
    intern(texts.axis, "axis");
    intern(texts.start, "start");
    intern(texts.end, "end");
    intern(texts.side, "side");
    intern(texts.label, "label");
    // Each style's token text comes from gutter::style_token and is stored at that style's integer
    // index.
    for (auto style : {gutter::GutterStyle::K5, gutter::GutterStyle::U6, gutter::GutterStyle::D5, gutter::GutterStyle::E7})
        intern(texts.tokens[static_cast<int>(style)], gutter::style_token(style));
    for (std::size_t i = 0; i < 7; ++i) intern(texts.words[i], kWords[i]);
}

}  // namespace

TARVOK_MODULE(gutter_section_solver, m) {
    m.doc() = "Gutter cross-sections: the outline, dimension lines and bounds of the K5, U6, D5 and E7 styles, "
              "drawn from straight runs and sampled circular arcs.";

    init_shared_objects();
    define_texts();

    // Point = tuple[float, float]
    nb::object point_args = nb::make_tuple(nb::handle(reinterpret_cast<PyObject*>(&PyFloat_Type)),
                                           nb::handle(reinterpret_cast<PyObject*>(&PyFloat_Type)));
    // Builds the alias tuple[float, float] with Py_GenericAlias and exposes it as Point.
    m.attr("Point") = check_python(Py_GenericAlias(reinterpret_cast<PyObject*>(&PyTuple_Type), point_args.ptr()));

    // Takes any number of positional points. A keyword argument raises TypeError naming the first
    // unexpected key, whatever the others are.
    m.def("_line_points", [](nb::args points, nb::kwargs kwargs) {
        if (kwargs.size() != 0) {
            for (auto [key, value] : kwargs) {
                PyErr_Format(PyExc_TypeError, "_line_points() got an unexpected keyword argument '%U'", key.ptr());
                break;
            }
            throw nb::python_error();
        }
        return guarded([&] {
            // held_points owns each converted point for the whole call, while views passes raw
            // pointers to them to line_points.
            std::vector<HostValuePtr> held_points;
            std::vector<const HostValue*> views;
            held_points.reserve(points.size());
            for (nb::handle p : points) {
                held_points.push_back(host_value(p));
                views.push_back(held_points.back().get());
            }
            return point_list(gutter::line_points(views));
        });
    }, nb::sig("def _line_points(*points) -> object"), "Each point as a pair of floats, in argument order.");

    m.def("_arc_points", [](nb::object center, nb::object radius, nb::object start_angle, nb::object end_angle,
                            nb::object segments) {
        return guarded([&] {
            PyValue segments_value(segments);
            auto points = gutter::arc_points(PyValue(center), PyValue(radius), PyValue(start_angle),
                                             PyValue(end_angle), &segments_value);
            // When arc_points gives no point list, the result is a one-item list holding the
            // center object itself.
            if (!points) return list_of({center});
            return point_list(*points);
        });
    }, "center"_a.none(), "radius"_a.none(), "start_angle"_a.none(), "end_angle"_a.none(),
       "segments"_a.none() = 32,
       "Samples of a circular arc from start_angle to end_angle in `segments` steps, both ends included.");

    m.def("_svg_arc_points", [](nb::object start, nb::object end, nb::object radius, nb::object large_arc,
                                nb::object sweep, nb::object segments) {
        return guarded([&] {
            PyValue segments_value(segments);
            auto points = gutter::svg_arc_points(PyValue(start), PyValue(end), PyValue(radius), PyValue(large_arc),
                                                 PyValue(sweep), &segments_value);
            // When svg_arc_points gives no point list, the result is a list holding the start and
            // end objects themselves.
            if (!points) return list_of({start, end});
            return point_list(*points);
        });
    }, "start"_a.none(), "end"_a.none(), "radius"_a.none(), nb::kw_only(), "large_arc"_a.none(), "sweep"_a.none(),
       "segments"_a.none() = 32,
       "Samples of a circular arc given by SVG endpoint parameters, `segments` steps per quarter turn.");

    m.def("_screen_svg_arc_to_model", [](nb::object start, nb::object end, nb::object radius,
                                         nb::object large_arc, nb::object sweep) {
        return guarded([&] {
            // Converts the arc and returns its points as a list of float pairs.
            return point_list(gutter::screen_svg_arc_to_model(PyValue(start), PyValue(end), PyValue(radius),
                                                              PyValue(large_arc), PyValue(sweep)));
        });
    }, "start"_a.none(), "end"_a.none(), "radius"_a.none(), nb::kw_only(), "large_arc"_a.none(), "sweep"_a.none(),
       "An endpoint arc between y-up points whose flags describe it in a y-down drawing.");

    m.def("_join", [](nb::object parts) {
        // Returns the joined pieces as a list of their Python objects.
        return guarded([&] { return objects_list(gutter::join(PyValue(parts))); });
    }, "parts"_a.none(), "The pieces concatenated, each junction point once.");

    m.def("_dimension", [](nb::object axis, nb::object start, nb::object end, nb::object side, nb::object label) {
        return guarded([&] {
            // Only start and end are converted to floats; the other three arguments go into the
            // dict unchanged.
            const double s = py_float(start);
            const double e = py_float(end);
            return dimension_dict(axis, s, e, side, label);
        });
    }, "axis"_a.none(), "start"_a.none(), "end"_a.none(), "side"_a.none(), "label"_a.none(),
       "One dimension line of a section drawing.");

    m.def("_format", [](nb::object value) {
        return guarded([&] {
            // Converts the number to its label text and returns it as a Python string.
            const std::string text = gutter::format_label_number(py_float(value));
            return nb::str(text.data(), text.size());
        });
    }, "value"_a.none(), "A label number with four decimals.");

    m.def("solve_gutter_profile", [](nb::object style, nb::object values) {
        // Converts both arguments and passes them to the solver, whose section is turned into the
        // result dict by section_dict.
        return guarded([&] { return section_dict(gutter::solve_gutter_profile(PyValue(style), PyValue(values))); });
    }, "style"_a.none(), "values"_a.none(),
       "The closed outline, dimension lines and bounds of a gutter style (K5, U6, D5 or E7; anything else is "
       "drawn as K5) from its lettered sizes.");
}
