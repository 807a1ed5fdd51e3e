// TComponent: an owner destroys what it owns, newest first, and a component
// destroyed on its own leaves its owner's list. TWeakRef: reads null once its
// component is gone, however it went.
#include "platform/Component.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace sd;

namespace {

std::vector<std::string> destroyed;

class TRecorded : public TComponent {
public:
    TRecorded(TComponent* owner, const std::string& name) : TComponent(owner) { SetName(name); }
    ~TRecorded() override { destroyed.push_back(Name()); }
};

class ComponentTest : public ::testing::Test {
protected:
    void SetUp() override { destroyed.clear(); }
};

TEST_F(ComponentTest, OwnerDestroysItsComponentsNewestFirstAndDepthFirst) {
    auto* root = new TRecorded(nullptr, "root");
    auto* a = new TRecorded(root, "a");
    new TRecorded(a, "a1");
    new TRecorded(a, "a2");
    new TRecorded(root, "b");
    ASSERT_EQ(root->ComponentCount(), 2);
    EXPECT_EQ(root->Components(0), a);
    EXPECT_EQ(a->Owner(), root);

    delete root;
    // A component's destructor body runs before its owned components go.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"root", "b", "a", "a2", "a1"}));
}

TEST_F(ComponentTest, ComponentDestroyedFirstLeavesItsOwner) {
    TRecorded owner(nullptr, "owner");
    auto* first = new TRecorded(&owner, "first");
    auto* second = new TRecorded(&owner, "second");
    delete first;
    ASSERT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(owner.Components(0), second);
    destroyed.clear();
    // The owner's end must not destroy the first one twice.
}

TEST_F(ComponentTest, OwnerLearnsWhenAComponentLeaves) {
    class TWatching : public TComponent {
    public:
        using TComponent::TComponent;
        std::vector<TComponent*> Removed;
        void DestroyAll() { DestroyComponents(); }

    protected:
        void RemovedComponent(TComponent* component) override { Removed.push_back(component); }
    };
    TWatching owner(nullptr);
    auto* alone = new TComponent(&owner);
    auto* withOwner = new TComponent(&owner);
    delete alone;
    owner.DestroyAll();
    EXPECT_EQ(owner.Removed, (std::vector<TComponent*>{alone, withOwner}));
    EXPECT_EQ(owner.ComponentCount(), 0);
}

// Whoever destroys the component, the weak reference reads it until then and
// null afterwards.
TEST(WeakRefTest, ReadsNullOnceTheComponentIsDestroyed) {
    struct TTree {
        TComponent* Root;
        TComponent* Middle;
        TRecorded* Target;
    };
    const struct {
        const char* what;
        std::function<void(TTree&)> destroy;
    } cases[] = {
        {"deleted directly", [](TTree& tree) { delete tree.Target; }},
        {"destroyed by its owner", [](TTree& tree) { delete tree.Middle; }},
        {"destroyed with its owner's owner", [](TTree& tree) { delete std::exchange(tree.Root, nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TTree tree{new TComponent(nullptr), nullptr, nullptr};
        tree.Middle = new TComponent(tree.Root);
        tree.Target = new TRecorded(tree.Middle, "target");
        const TWeakRef<TRecorded> ref(tree.Target);
        const TWeakRef<TRecorded> second(tree.Target);
        EXPECT_EQ(ref.Get(), tree.Target);
        EXPECT_EQ(ref->Name(), "target");
        c.destroy(tree);
        EXPECT_EQ(ref.Get(), nullptr);
        EXPECT_TRUE(ref == nullptr);
        EXPECT_EQ(second.Get(), nullptr);
        delete tree.Root;
    }
    EXPECT_EQ(TWeakRef<TComponent>().Get(), nullptr);
}

// A component's children, going with it, no longer reach it through a weak
// reference.
TEST(WeakRefTest, ReadsNullWhileTheChildrenGo) {
    class TChild : public TComponent {
    public:
        TChild(TComponent* owner, bool& ownerGone)
            : TComponent(owner), FOwnerRef(owner), FOwnerGone(ownerGone) {}
        ~TChild() override { FOwnerGone = FOwnerRef == nullptr; }

    private:
        TWeakRef<TComponent> FOwnerRef;
        bool& FOwnerGone;
    };
    bool ownerGone = false;
    auto* owner = new TComponent(nullptr);
    new TChild(owner, ownerGone);
    delete owner;
    EXPECT_TRUE(ownerGone);
}

} // namespace
