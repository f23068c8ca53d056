// Median time of one Howe-family truss calculation (Howe, Double, Triple,
// Quad and Penta Howe) per heel type, in the core alone (parameters held in a
// plain C++ map). Compare with bench_howe.py, which times the same calls
// through the Python modules.
#include "web/howe_family.hpp"
#include "web_bench.hpp"

int main() {
    using namespace tarvok::web;
    tarvok_bench::time_web_types(
        {&kHoweSolver, &kDoubleHoweSolver, &kTripleHoweSolver, &kQuadHoweSolver, &kPentaHoweSolver});
    return 0;
}
