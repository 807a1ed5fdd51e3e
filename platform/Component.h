// TComponent: owner, name, and destruction of everything it owns; and
// TWeakRef, a pointer to a component that someone else owns.
#pragma once

#include "platform/platform_export.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sd {

class SD_PLATFORM_EXPORT TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

class SD_PLATFORM_EXPORT TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    // Clears the weak references to this component, destroys the owned
    // components, newest first, then leaves the owner.
    ~TComponent() override;

    TComponent* Owner() const { return FOwner; }
    const std::string& Name() const { return FName; }
    void SetName(const std::string& name) { FName = name; }

    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const { return FComponents.at(static_cast<size_t>(index)); }

protected:
    // Destroys what this component owns now; a derived destructor that must
    // tear its own resources down after its children calls it first.
    void DestroyComponents();
    // Called when an owned component leaves this owner, destroyed on its own
    // or by DestroyComponents; it may be half destroyed, so compare only.
    virtual void RemovedComponent(TComponent* /*component*/) {}

    // Calls an event's handler, if one is set, with this component as Sender.
    template <typename TEvent, typename... TArgs> void Fire(const TEvent& event, TArgs&&... args) {
        if (event)
            event(this, std::forward<TArgs>(args)...);
    }

private:
    template <typename> friend class TWeakRef;

    // Shared with the weak references; false from the start of destruction.
    std::shared_ptr<const bool> AliveFlag() const;

    TComponent* FOwner;
    std::string FName;
    std::vector<TComponent*> FComponents;
    mutable std::shared_ptr<bool> FAlive;
};

// A pointer to a component owned by someone else that reads null once the
// component is destroyed, by whoever destroys it (Qt's QPointer does the same
// for QObject). It reads like a plain pointer otherwise.
template <typename T> class TWeakRef {
public:
    TWeakRef() = default;
    TWeakRef(T* component)
        : FComponent(component),
          FAlive(component ? static_cast<const TComponent*>(component)->AliveFlag() : nullptr) {}

    T* Get() const { return FAlive && *FAlive ? FComponent : nullptr; }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

private:
    T* FComponent = nullptr;
    std::shared_ptr<const bool> FAlive;
};

} // namespace sd
