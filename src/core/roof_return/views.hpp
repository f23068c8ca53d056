// The duck-typed truss and array records as the returns read them: by
// attribute, each attribute once. The first read happens where a
// calculation first needs the value (so a missing attribute fails there);
// later reads reuse it.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "../host.hpp"

namespace tarvok::roof_return {

class RecordView {
public:
    explicit RecordView(const HostValue& value) : value_(value) {}
    RecordView(const RecordView&) = delete;
    RecordView& operator=(const RecordView&) = delete;

    const HostValue& value() const { return value_; }
    // float(record.<name>); `name` must outlive the view (a literal).
    double number(std::string_view name) const;
    // record.<name> == text; both must outlive the view (literals).
    bool text_equals(std::string_view name, std::string_view text) const;

private:
    const HostValue& value_;
    mutable std::vector<std::pair<std::string_view, double>> numbers_;
    struct Text {
        std::string_view name, text;
        bool equal;
    };
    mutable std::vector<Text> texts_;
};

// A truss: its fields, and the heights of the eave points of its top chords
// (the last outline points of "TCL" and "TCR").
class TrussView : public RecordView {
public:
    using RecordView::RecordView;
    // (left height, right height)
    std::array<double, 2> eave_heights() const;

private:
    mutable std::optional<std::array<double, 2>> eaves_;
};

// The array plan builds no back gable end.
inline bool front_only(const RecordView& array_plan) { return array_plan.text_equals("gable_mode", "FRONT"); }

}  // namespace tarvok::roof_return
