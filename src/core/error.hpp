// The one error type of the core.
//
// A CoreError carries the sentence shown to the user, the identity of the
// host-side error class that reports it (owning module + class name), and an
// optional cause: either another CoreError or an opaque host exception that
// the bindings handed in (a failed lookup, a failed conversion).
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace tarvok {

// Identity of a host error class. An empty module means "no class of ours":
// the error is the host exception held in `host_cause`, passed through as is.
struct ErrorClass {
    const char* module = "";
    const char* name = "";
    bool passthrough() const { return module == nullptr || module[0] == '\0'; }
};

// Host exception handle; its deleter belongs to the bindings.
using HostHandle = std::shared_ptr<void>;

// Kind of a host failure, as the core needs to tell them apart.
enum class HostErrorKind {
    Lookup,     // the key or index is missing (KeyError, IndexError)
    Type,       // unsuitable type (TypeError)
    Value,      // unsuitable value (ValueError)
    Overflow,   // number out of range (OverflowError)
    Attribute,  // missing attribute (AttributeError)
    Other,      // anything else: never converted by the core
};

class CoreError : public std::runtime_error {
public:
    CoreError(ErrorClass cls, std::string message)
        : std::runtime_error(message), cls_(cls) {}
    CoreError(ErrorClass cls, std::string message, const CoreError& cause)
        : std::runtime_error(message), cls_(cls),
          core_cause_(std::make_shared<CoreError>(cause)) {}
    CoreError(ErrorClass cls, std::string message, HostHandle host_cause)
        : std::runtime_error(message), cls_(cls), host_cause_(std::move(host_cause)) {}

    // A host exception that is passed through unchanged. `missing_key` tells
    // a missing mapping key (the host's KeyError) apart from other Lookup
    // failures such as an index out of range.
    static CoreError host(HostErrorKind kind, HostHandle exc, std::string what = "host error",
                          bool missing_key = false) {
        CoreError e(ErrorClass{}, std::move(what), std::move(exc));
        e.host_kind_ = kind;
        e.host_missing_key_ = missing_key;
        return e;
    }

    const ErrorClass& error_class() const { return cls_; }
    const std::shared_ptr<CoreError>& core_cause() const { return core_cause_; }
    const HostHandle& host_cause() const { return host_cause_; }
    bool is_host() const { return cls_.passthrough(); }
    HostErrorKind host_kind() const { return host_kind_; }
    // A Lookup failure that is a missing key (KeyError), not a missing index.
    bool host_missing_key() const { return host_missing_key_; }

    // The same error reported under another class, this one as its cause.
    CoreError reraised_as(ErrorClass cls) const { return CoreError(cls, what(), *this); }

private:
    ErrorClass cls_;
    std::shared_ptr<CoreError> core_cause_;
    HostHandle host_cause_;
    HostErrorKind host_kind_ = HostErrorKind::Other;
    bool host_missing_key_ = false;
};

// Built-in error classes of the host language.
inline constexpr ErrorClass kValueError{"builtins", "ValueError"};
inline constexpr ErrorClass kOverflowError{"builtins", "OverflowError"};
inline constexpr ErrorClass kTypeError{"builtins", "TypeError"};

}  // namespace tarvok
