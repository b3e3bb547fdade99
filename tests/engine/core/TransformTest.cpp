// Hierarchy, world poses, frames of reference and lookup.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "support/MathExpect.h"
#include "support/TestEngine.h"

using namespace engine;
using test::ExpectVec;

namespace {

// Checks transforms in a small tree: how local poses combine into world poses, how the change
// counter reacts, and how objects are moved, re-parented and found. Every test starts with Child
// under Parent. Most tests set local values and compare the world values with sums done by hand,
// within a tolerance.
class TransformTest : public ::testing::Test {
 protected:
  test::TestEngine e;
  // Members are built in the order they are declared: the engine must come before Parent, and
  // Parent before Child, because each initializer uses the one above it.
  GameObject* parent = e->CreateObject("Parent");
  GameObject* child = e->CreateObject("Child", &parent->transform());
};

}  // namespace

TEST_F(TransformTest, ChildWorldPoseComposesParent) {
  parent->transform().SetLocalPosition({1, 2, 3});
  parent->transform().SetLocalRotation(Euler(0, 90, 0));
  parent->transform().SetLocalScale({2, 2, 2});
  child->transform().SetLocalPosition({0, 0, 1});
  // One unit forward in the parent, scaled by 2, turned right by the yaw.
  ExpectVec({3, 2, 3}, child->transform().position());
  ExpectVec(axis::kRight, child->transform().forward());
  ExpectVec({2, 2, 2}, child->transform().lossyScale());
}

TEST_F(TransformTest, WorldPoseFollowsParentMoves) {
  child->transform().SetLocalPosition({0, 1, 0});
  // Taken before the parent moves. The new version is compared before the pose is read again, so a
  // change must show without that read.
  uint32_t before = child->transform().version();
  ExpectVec({0, 1, 0}, child->transform().position());
  parent->transform().SetPosition({5, 0, 0});
  EXPECT_NE(before, child->transform().version());
  ExpectVec({5, 1, 0}, child->transform().position());
}

TEST_F(TransformTest, VersionSeesEveryAncestorMove) {
  // Leaf is two levels below the object that moves, so the change has to reach further than direct
  // children.
  GameObject* leaf = e->CreateObject("Leaf", &child->transform());
  uint32_t seen = leaf->transform().version();
  for (int i = 0; i < 3; ++i) {
    parent->transform().SetLocalPosition(
        {static_cast<float>(i + 1), 0, 0});  // nobody reads poses between moves
    uint32_t now = leaf->transform().version();
    // Only a difference counts, not its size, so callers should compare versions for equality.
    EXPECT_NE(seen, now) << "move " << i;
    seen = now;
  }
  EXPECT_EQ(seen, leaf->transform().version());  // unchanged while nothing moves
}

TEST_F(TransformTest, PointsAndDirectionsRoundTripBetweenFrames) {
  parent->transform().SetLocalPosition({4, 0, -2});
  parent->transform().SetLocalRotation(Euler(20, 40, 10));
  // The uneven scale makes the round trip fail if the inverse skips the scale or applies it in the
  // wrong order.
  parent->transform().SetLocalScale({1, 3, 1});
  const Vec3 p{1, 2, 3};
  ExpectVec(p, parent->transform().InverseTransformPoint(parent->transform().TransformPoint(p)));
  Vec3 d = parent->transform().TransformDirection(axis::kForward);
  EXPECT_NEAR(1, glm::length(d), 1e-5f);  // directions ignore scale
  ExpectVec(axis::kForward, parent->transform().InverseTransformDirection(d));
}

TEST_F(TransformTest, SetWorldPoseUnderRotatedParent) {
  parent->transform().SetLocalRotation(Euler(0, 90, 0));
  parent->transform().SetLocalPosition({1, 0, 0});
  // Seen from a parent at (1, 0, 0) with a yaw of 90, this world position is the local (-5, 0, 0),
  // so the setter must undo both the parent's position and its turn.
  child->transform().SetPositionAndRotation({1, 0, 5}, Identity());
  ExpectVec({1, 0, 5}, child->transform().position());
  EXPECT_NEAR(0, Angle(child->transform().rotation(), Identity()), 1e-3f);
}

TEST_F(TransformTest, ReparentKeepsWorldPoseWhenAsked) {
  GameObject* other = e->CreateObject("Other");
  other->transform().SetLocalPosition({10, 0, 0});
  child->transform().SetLocalPosition({1, 1, 1});
  child->transform().SetParent(&other->transform(), true);
  ExpectVec({1, 1, 1}, child->transform().position());
  // To stay at (1, 1, 1) in the world under a parent at x = 10, the local x must become 1 - 10 =
  // -9.
  ExpectVec({-9, 1, 1}, child->transform().localPosition());
  child->transform().SetParent(&parent->transform(), false);  // keeps the local pose instead
  ExpectVec({-9, 1, 1}, child->transform().localPosition());
  // Parent sits at the origin unturned, so the kept local pose is now also the world pose, and the
  // child has jumped.
  ExpectVec({-9, 1, 1}, child->transform().position());
}

TEST_F(TransformTest, ReparentUnderOwnDescendantIsRefused) {
  LogCapture log;
  // Accepting this would make a loop, and a walk up the parents would never end. The refusal must
  // leave both links as they were.
  parent->transform().SetParent(&child->transform());
  EXPECT_EQ(nullptr, parent->transform().parent());
  EXPECT_EQ(&parent->transform(), child->transform().parent());
  // Either a warning or an error will do.
  EXPECT_GE(log.warnings() + log.errors(), 1);
}

TEST_F(TransformTest, LookAtFacesTheTarget) {
  parent->transform().SetPosition({0, 0, 0});
  parent->transform().LookAt(Vec3{0, 10, 10});
  ExpectVec(Normalized(Vec3{0, 1, 1}), parent->transform().forward());
}

TEST_F(TransformTest, LookupByPathNameTagAndActivity) {
  GameObject* grandchild = e->CreateObject("Leaf", &child->transform());
  grandchild->SetTag("Target");
  EXPECT_EQ(grandchild, e->Find("Parent/Child/Leaf"));
  EXPECT_EQ(grandchild, e->Find("Leaf"));
  EXPECT_EQ(grandchild, e->FindWithTag("Target"));
  EXPECT_EQ(&grandchild->transform(), parent->transform().Find("Child/Leaf"));
  EXPECT_EQ(&grandchild->transform(), parent->transform().FindDeep("Leaf"));
  // Switching off Child hides Leaf as well, but Leaf's own flag stays set. That is why switching
  // Child on again is enough to bring Leaf back.
  child->SetActive(false);
  EXPECT_FALSE(grandchild->activeInHierarchy());
  EXPECT_TRUE(grandchild->activeSelf());
  EXPECT_EQ(nullptr, e->Find("Leaf"));  // lookup by name sees active objects only
  EXPECT_EQ(nullptr, e->FindWithTag("Target"));
  EXPECT_EQ(&grandchild->transform(), parent->transform().Find("Child/Leaf"));  // a path walk sees all
  child->SetActive(true);
  EXPECT_TRUE(grandchild->activeInHierarchy());
}
