// A component: a persistent object with an owner, as placed on a form.
#pragma once

#include <corvane/platform/CorvaneExport.h>
#include <corvane/platform/Persistent.h>

namespace corvane {

/// The owner is only recorded: it does not free the component, whose lifetime
/// is its holder's (a form's member, a local variable, a std::unique_ptr).
class CORVANE_EXPORT TComponent : public TPersistent {
public:
    /// A component that records owner (may be null) without being freed by it.
    explicit TComponent(TComponent* owner = nullptr) noexcept : Owner_(owner) {}
    /// The component given at construction, or null.
    TComponent* Owner() const noexcept { return Owner_; }

private:
    TComponent* Owner_;
};

} // namespace corvane
