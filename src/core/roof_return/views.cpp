/*
 * Caches host attribute reads. A RecordView lookup scans its list first and asks the host only on
 * a miss, and TrussView computes the eave heights once.
 */
#include "views.hpp"

#include "datums.hpp"

namespace tarvok::roof_return {

double RecordView::number(std::string_view name) const {
    for (const auto& [n, v] : numbers_)
        if (n.data() == name.data() || n == name) return v;
    const double v = value_.attr(name)->to_float();
    numbers_.emplace_back(name, v);
    return v;
}

bool RecordView::text_equals(std::string_view name, std::string_view text) const {
    for (const Text& t : texts_)
        if (t.name == name && t.text == text) return t.equal;
    const bool equal = value_.attr(name)->equals_text(text);
    texts_.push_back({name, text, equal});
    return equal;
}

std::array<double, 2> TrussView::eave_heights() const {
    if (!eaves_) {
        const auto [left, right] = top_eaves(value());
        eaves_ = std::array<double, 2>{eave_height(*left), eave_height(*right)};
    }
    return *eaves_;
}

}  // namespace tarvok::roof_return
