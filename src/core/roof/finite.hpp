// The last step of every roof planner: a result that holds an infinite or
// not-a-number value (absurd magnitudes, or inputs that carry them) is
// refused with the module's error instead of being returned.
#pragma once

#include <initializer_list>
#include <string>

#include "../readers/param_readers.hpp"
#include "records.hpp"

namespace tarvok::roof {

class FiniteCheck {
public:
    void add(std::initializer_list<double> values) { ok_ = ok_ && readers::finite(values); }
    void add(std::initializer_list<Point> points) {
        for (const Point& p : points) add({p[0], p[1]});
    }
    void add(const Outline& outline) { ok_ = ok_ && readers::finite(outline); }
    void require(const readers::ReaderFamily& f, const char* message) const {
        if (!ok_) readers::fail(f, message);
    }

private:
    bool ok_ = true;
};

}  // namespace tarvok::roof
