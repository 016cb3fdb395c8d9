// A component: a persistent object with an owner, as placed on a form.
#pragma once

#include "platform/Persistent.h"

namespace corvane {

class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* owner = nullptr) noexcept : Owner_(owner) {}
    TComponent* Owner() const noexcept { return Owner_; }

private:
    TComponent* Owner_;
};

} // namespace corvane
