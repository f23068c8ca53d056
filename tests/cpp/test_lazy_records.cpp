// Records read by attribute, as the core sees them without Python: the plain
// record host, and lazy reads that fetch each field once and nothing unasked.
#include <string>
#include <vector>

#include "check.hpp"
#include "heel/heel_blocks.hpp"
#include "lazy_record.hpp"
#include "plain_host.hpp"

using namespace tarvok;

namespace {

// A record that counts its attribute reads.
class CountingRecord : public HostValue {
public:
    // Forwards every call to the wrapped value, but only attr() records the name. Reads through
    // attr_or_null or item are not counted.
    explicit CountingRecord(HostValuePtr inner) : inner_(std::move(inner)) {}
    // Mutable so that the const attr() can append. Names are kept in read order, repeats included.
    mutable std::vector<std::string> reads;

    HostValuePtr attr(std::string_view name) const override {
        reads.emplace_back(name);
        return inner_->attr(name);
    }
    // Always answers not none, not text, not a sequence, and truthy, whatever the wrapped value
    // is.
    bool is_none() const override { return false; }
    bool is_text() const override { return false; }
    bool is_sequence() const override { return false; }
    bool equals_text(std::string_view) const override { return false; }
    std::string text() const override { return inner_->text(); }
    std::string upper_text() const override { return inner_->upper_text(); }
    double to_float() const override { return inner_->to_float(); }
    HostInt to_int() const override { return inner_->to_int(); }
    // items() returns an empty list instead of forwarding.
    std::vector<HostValuePtr> items() const override { return {}; }
    std::vector<HostValuePtr> split(std::string_view sep) const override { return inner_->split(sep); }
    HostValuePtr attr_or_null(std::string_view name) const override { return inner_->attr_or_null(name); }
    bool truth() const override { return true; }
    HostValuePtr item(std::string_view key) const override { return inner_->item(key); }
    HostValuePtr at(std::int64_t index) const override { return inner_->at(index); }
    std::vector<HostValuePtr> iterate() const override { return inner_->iterate(); }
    std::vector<HostValuePtr> unpack(std::size_t n) const override { return inner_->unpack(n); }
    // Equality and identity both compare addresses only.
    bool equals(const HostValue& other) const override { return this == &other; }
    bool is(const HostValue& other) const override { return this == &other; }
    // The clone is of the inner value, so reads made through it are not counted.
    HostValuePtr clone() const override { return inner_->clone(); }

private:
    HostValuePtr inner_;
};

}  // namespace

int main() {
    const HostValuePtr plain = make_plain_record({{"span", 240.0}, {"heel_type", "VERTICAL"}});
    CHECK(plain->attr("span")->to_float() == 240.0);
    CHECK(plain->attr("heel_type")->text() == "VERTICAL");
    // A missing name gives nullptr here, while attr() throws a host Attribute error for the same
    // name.
    CHECK(plain->attr_or_null("ply") == nullptr);
    bool missing = false;
    try {
        plain->attr("ply");
    } catch (const CoreError& e) {
        missing = e.is_host() && e.host_kind() == HostErrorKind::Attribute;
    }
    CHECK(missing);

    // A vertical left block reads buttcut, top_chord_depth, phi and ply, each once.
    CountingRecord geometry(make_plain_record(
        {{"phi", 0.4636476090008061}, {"top_chord_depth", 3.5}, {"ply", 1.5}, {"buttcut", 4.0}}));
    // The lazy record reads through the counting wrapper, so every fetch it makes shows up in
    // geometry.reads.
    LazyRecord lazy(geometry);
    const heel::Outline left = heel::block_profile(lazy, true, true);
    // hole_line reuses the lazy record and takes the first two profile corners, so its reads count
    // together with those of block_profile.
    const heel::HoleLine line = heel::hole_line(lazy, true, true, left[0], left[1]);
    CHECK(left.size() == 4 && left[2][0] == 1.5 && line.x == 0.75);
    // The lists are compared element by element. Any change to the order of reads, or a second
    // fetch of a field, fails this check.
    CHECK((geometry.reads == std::vector<std::string>{"buttcut", "top_chord_depth", "phi", "ply"}));

    // The plan of a plain array and truss: 2 x (8 + 2) blocks.
    const HostValuePtr truss = make_plain_record({{"phi", 0.4636476090008061}, {"top_chord_depth", 3.5},
                                                  {"ply", 1.5}, {"buttcut", 4.0}, {"span", 240.0},
                                                  {"heel_height", 7.9}});
    const HostValuePtr array = make_plain_record(
        {{"spacing", 24.0}, {"ply", 1.5}, {"truss_count", 9}, {"gable_mode", "ON"}, {"array_length", 240.0}});
    const PlainParameters on{{"advanced_options", "YES"}, {"heel_block_option", "YES"}};
    const HostValuePtr unit = make_plain_value("IMPERIAL");
    // The integer 0 is passed for both trailing arguments.
    const HostValuePtr no = make_plain_value(0);
    const heel::FinkHeelBlockPlan plan = heel::calculate_fink_heel_block_plan(*truss, *array, on, *unit, *no, *no);
    // 20 blocks is 2 x (8 + 2), and every block in this plan carries three holes.
    CHECK(plan.enabled && plan.blocks.size() == 20 && plan.blocks[0].holes.size() == 3);
    // The last block is the right back one. It ends at 237.0 on Y, 3 short of the 240 array
    // length.
    CHECK(plan.blocks.back().name == "HEELBLOCK RIGHT BACK" && plan.blocks.back().y_max == 237.0);
    TEST_MAIN_END();
}
