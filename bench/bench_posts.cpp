// Median time of one King post, Queen post, Fan, Mod Queen and Mod Fan truss
// calculation per heel type, in the core alone (parameters held in a plain
// C++ map). Compare with bench_posts.py, which times the same calls through
// the Python modules.
#include "web/post_family.hpp"
#include "web_bench.hpp"

int main() {
    using namespace tarvok::web;
    tarvok_bench::time_web_types({&kKingSolver, &kQueenSolver, &kFanSolver, &kModQueenSolver, &kModFanSolver});
    return 0;
}
