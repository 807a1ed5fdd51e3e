// TComponent: owner, name, and destruction of everything it owns.
#pragma once

#include <string>
#include <vector>

namespace sd {

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    // Destroys the owned components, newest first, then leaves the owner.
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

private:
    TComponent* FOwner;
    std::string FName;
    std::vector<TComponent*> FComponents;
};

} // namespace sd
