// A tiny check harness for the native tests: CHECK records a failure and the
// program's exit code tells ctest.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

namespace tarvok_test {
// Counts failed checks for the whole program. Being an inline variable, every file that includes
// this header shares the one counter.
inline int failures = 0;
// Only a false result is counted and printed, so stderr lists just the failing checks with their
// file and line.
inline void report(bool ok, const char* expr, const char* file, int line) {
    if (!ok) {
        ++failures;
        std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, expr);
    }
}
// The tolerance is absolute, not relative: near(1e-10, 0.0) is true at the default 1e-9, so pass a
// scaled tol for large values.
inline bool near(double a, double b, double tol = 1e-9) { return std::fabs(a - b) <= tol; }
}  // namespace tarvok_test

// Evaluates the expression once and stringizes it for the message. A failure is recorded and the
// test keeps running.
#define CHECK(expr) ::tarvok_test::report(static_cast<bool>(expr), #expr, __FILE__, __LINE__)
// A wrong message and a missing throw each record their own failure. Exceptions that are not
// CoreError are not caught and leave the check.
#define CHECK_THROWS_MSG(stmt, msg)                                                   \
    do {                                                                              \
        bool thrown_ = false;                                                         \
        try {                                                                         \
            stmt;                                                                     \
        } catch (const ::tarvok::CoreError& e_) {                                     \
            thrown_ = true;                                                           \
            ::tarvok_test::report(std::string(e_.what()) == (msg), #stmt " message", __FILE__, __LINE__); \
        }                                                                             \
        ::tarvok_test::report(thrown_, #stmt " throws", __FILE__, __LINE__);          \
    } while (0)
// Use this as the last statement of main. It returns 0 only when no check failed, and ctest reads
// that as a pass.
#define TEST_MAIN_END() return ::tarvok_test::failures == 0 ? 0 : 1
