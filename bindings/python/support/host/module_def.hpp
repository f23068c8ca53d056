// TARVOK_MODULE(name, m): defines an extension module like NB_MODULE, with
// one difference that callers can see: an error raised while the module is
// initialised leaves the import unchanged. NB_MODULE reports every such error
// as a new ImportError ("Encountered an error while initializing the
// extension.") chained to the original; our modules' imports must fail the
// way `from x import y` would (ModuleNotFoundError, ImportError naming the
// missing name, or the error a host module raised), so the original error is
// restored as it is.
#pragma once

#include <nanobind/nanobind.h>

#define TARVOK_MODULE_IMPL(name, variable)                                                  \
    static void tarvok_##name##_exec_impl(nanobind::module_);                               \
    static int tarvok_##name##_exec(PyObject* m) {                                          \
        nanobind::detail::internals = NB_CALL(nb_module_init)(NB_DOMAIN_STR, m);            \
        if (!nanobind::detail::internals) return -1;                                        \
        try {                                                                               \
            tarvok_##name##_exec_impl(nanobind::borrow<nanobind::module_>(m));              \
            return 0;                                                                       \
        } catch (nanobind::python_error& e) {                                               \
            e.restore();                                                                    \
        } catch (const std::exception& e) {                                                 \
            PyErr_SetString(PyExc_ImportError, e.what());                                   \
        }                                                                                   \
        return -1;                                                                          \
    }                                                                                       \
    static PyObject* tarvok_##name##_def = nullptr;                                         \
    extern "C" [[maybe_unused]] NB_EXPORT PyObject* PyInit_##name(void);                    \
    extern "C" PyObject* PyInit_##name(void) {                                              \
        nanobind::detail::init_singletons();                                                \
        if (!nanobind::detail::nb_backend_init(#name)) return nullptr;                      \
        if (!tarvok_##name##_def)                                                           \
            tarvok_##name##_def =                                                           \
                NB_CALL(module_new)(#name, nullptr, (void*) tarvok_##name##_exec, NB_ABI_MINOR_TAG); \
        return tarvok_##name##_def;                                                         \
    }                                                                                       \
    void tarvok_##name##_exec_impl(nanobind::module_ variable)

#define TARVOK_MODULE(name, variable) TARVOK_MODULE_IMPL(name, variable)
