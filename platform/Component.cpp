#include "Component.h"

#include <algorithm>

namespace sd {

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner) {
    if (FOwner)
        FOwner->FComponents.push_back(this);
}

TComponent::~TComponent() {
    // First, so that no one reaches this component through a weak reference
    // while its children go.
    if (FAlive)
        *FAlive = false;
    DestroyComponents();
    if (FOwner) {
        auto& siblings = FOwner->FComponents;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        FOwner->RemovedComponent(this);
    }
}

std::shared_ptr<const bool> TComponent::AliveFlag() const {
    if (!FAlive)
        FAlive = std::make_shared<bool>(true);
    return FAlive;
}

void TComponent::DestroyComponents() {
    // Newest first. The child is taken off the list before it is deleted, so
    // a child deleting its own children never changes this list under us.
    while (!FComponents.empty()) {
        TComponent* child = FComponents.back();
        FComponents.pop_back();
        child->FOwner = nullptr;
        RemovedComponent(child);
        delete child;
    }
}

} // namespace sd
