// TComponent: an owner destroys what it owns, newest first, and a component
// destroyed on its own leaves its owner's list.
#include "platform/Component.h"

#include <gtest/gtest.h>

#include <string>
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

} // namespace
