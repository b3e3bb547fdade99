// Enter callbacks: which pairs report, how often, to whom, and what may happen inside them.
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

// Moves small scenes of box and sphere volumes by physics steps, then checks which enter callbacks
// their components heard. Recorders are attached before the step that makes a pair touch;
// positions are set on transforms, a step lets the world find new overlaps, and the stored
// contacts are read afterwards. A pair reports when it starts to touch and not while it stays in
// touch, so a second report needs a step in which the volumes are apart. Destroyer and Tally cover
// callbacks that delete objects while contacts are still being delivered.
class ContactTest : public PhysicsTest {};

TEST_F(ContactTest, KinematicSphereThroughTriggerBoxEntersOnceOnBothSides) {
  BoxCollider* box = Box("Gate", Vec3(0), Vec3(2), true);
  auto* gateRec = box->gameObject().AddComponent<ContactRecorder>();
  SphereCollider* ball = Sphere("Drone", Vec3(-5, 0, 0));
  Body(ball, true);
  auto* droneRec = ball->gameObject().AddComponent<ContactRecorder>();

  FlyAlongX(&ball->gameObject(), -5, 5, 0.25f);  // about 16 steps inside the box

  // These size checks must be ASSERT: with EXPECT the test would go on and index an empty vector.
  ASSERT_EQ(droneRec->triggers.size(), 1u);
  ASSERT_EQ(gateRec->triggers.size(), 1u);
  EXPECT_TRUE(droneRec->collisions.empty());
  const Contact& c = droneRec->triggers[0];
  // A contact is told from the listener's side: collider is its own volume and otherCollider the
  // one it met, so the gate's copy below names the ball as the other.
  EXPECT_EQ(c.collider, ball);
  EXPECT_EQ(c.otherCollider, box);
  EXPECT_EQ(c.otherObject, &box->gameObject());
  EXPECT_TRUE(c.isTrigger);
  EXPECT_EQ(gateRec->triggers[0].otherCollider, ball);
}

TEST_F(ContactTest, KinematicBodyFlownIntoStaticSolidReportsCollisionWithSpeedAndNormal) {
  // Bullet's default filter would never pair these two; the world must.
  BoxCollider* wall = Box("Wall", Vec3(0), Vec3(2));
  auto* wallRec = wall->gameObject().AddComponent<ContactRecorder>();
  SphereCollider* ball = Sphere("Drone", Vec3(-5, 0, 0));
  Body(ball, true);
  auto* rec = ball->gameObject().AddComponent<ContactRecorder>();

  FlyAlongX(&ball->gameObject(), -5, 0, 0.2f);  // 0.2 per 0.02 s step: 10 units per second

  ASSERT_EQ(rec->collisions.size(), 1u);
  ASSERT_EQ(wallRec->collisions.size(), 1u);
  const Contact& c = rec->collisions[0];
  EXPECT_FALSE(c.isTrigger);
  EXPECT_NEAR(c.normal.x, -1, 0.05f);  // from the wall towards the drone
  EXPECT_NEAR(wallRec->collisions[0].normal.x, 1, 0.05f);
  EXPECT_NEAR(c.relativeSpeed, 10, 0.5f);
  // The wall is 2 wide, so its near face is at x = -1. The ball, radius 0.5, starts to touch at x
  // = -1.5 and can be up to one 0.2 step deep when found, which the tolerance allows for.
  EXPECT_NEAR(c.point.x, -1, 0.3f);
}

TEST_F(ContactTest, LeavingAndComingBackIsANewPair) {
  BoxCollider* box = Box("Gate", Vec3(0), Vec3(2), true);
  SphereCollider* ball = Sphere("Drone", Vec3(-5, 0, 0));
  Body(ball, true);
  auto* rec = ball->gameObject().AddComponent<ContactRecorder>();
  FlyAlongX(&ball->gameObject(), -5, 5, 0.5f);
  // The outward flight ended at x = 5, well clear of the gate, whose reach with the ball's radius
  // is 1 + 0.5 = 1.5. That gap ends the first pair, so the flight back counts as a second entry.
  for (float x = 5; x >= -5; x -= 0.5f) {
    ball->transform().SetPosition(Vec3(x, 0, 0));
    Step();
  }
  EXPECT_EQ(rec->triggers.size(), 2u);
  (void)box;
}

TEST_F(ContactTest, DynamicBoxLandingOnGroundCollidesOnceAndRests) {
  // Centre at y = -0.5 and height 1 put the ground's top at y = 0, so the unit crate comes to rest
  // with its centre at 0.5.
  BoxCollider* ground = Box("Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  auto* groundRec = ground->gameObject().AddComponent<ContactRecorder>();
  BoxCollider* crate = Box("Crate", Vec3(0, 2, 0));
  Body(crate);
  auto* rec = crate->gameObject().AddComponent<ContactRecorder>();
  Step(150);  // 3 s: falls 1.5 units, lands, settles
  // The crate lies on the ground for most of the 150 steps, yet one report is expected: resting
  // contact must not break up into repeated entries.
  ASSERT_EQ(rec->collisions.size(), 1u);
  EXPECT_EQ(groundRec->collisions.size(), 1u);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
  EXPECT_GT(rec->collisions[0].relativeSpeed, 4.0f);  // sqrt(2 g 1.5) = 5.4
  EXPECT_NEAR(rec->collisions[0].normal.y, 1, 0.05f);
}

TEST_F(ContactTest, StaticVolumesAndOneBodysOwnVolumesNeverReport) {
  // Two overlapping static boxes, and a kinematic body made of two overlapping volumes.
  auto* a = Box("A", Vec3(0))->gameObject().AddComponent<ContactRecorder>();
  Box("B", Vec3(0.5f, 0, 0));
  GameObject* drone = Object("Drone", Vec3(10, 0, 0));
  drone->AddComponent<Rigidbody>()->isKinematic = true;
  drone->AddComponent<BoxCollider>();
  auto* own = drone->AddComponent<ContactRecorder>();
  // The wing has no Rigidbody of its own, so its sphere belongs to the drone's body above it. The
  // position is a world position although the wing has a parent.
  GameObject* wing = Object("Wing", Vec3(10.5f, 0, 0), &drone->transform());
  wing->AddComponent<SphereCollider>();
  Step(5);
  EXPECT_TRUE(a->collisions.empty() && a->triggers.empty());
  EXPECT_TRUE(own->collisions.empty() && own->triggers.empty());
}

TEST_F(ContactTest, ChildVolumeContactReachesItsBodysObjectToo) {
  GameObject* drone = Object("Drone", Vec3(-3, 0, 0));
  drone->AddComponent<Rigidbody>()->isKinematic = true;
  auto* bodyRec = drone->AddComponent<ContactRecorder>();
  GameObject* wing = Object("Wing", Vec3(-3, 0, 0), &drone->transform());
  auto* wingCol = wing->AddComponent<SphereCollider>();
  auto* wingRec = wing->AddComponent<ContactRecorder>();
  Box("Target", Vec3(0), Vec3(1), true);
  // The drone's transform is what moves; the wing, as its child, is carried into the target along
  // with it.
  for (float x = -3; x <= 0; x += 0.25f) {
    drone->transform().SetPosition(Vec3(x, 0, 0));
    Step();
  }
  ASSERT_EQ(wingRec->triggers.size(), 1u);
  ASSERT_EQ(bodyRec->triggers.size(), 1u);
  // The body's object hears the contact too, but collider still names the wing's volume, so a
  // handler on the body can tell which part was touched.
  EXPECT_EQ(bodyRec->triggers[0].collider, wingCol);
}

// Destroys what it touches, or itself.
class Destroyer : public Component {
 public:
  bool self = false;
  void OnCollisionEnter(const Contact& c) override { engine().Destroy(self ? &gameObject() : c.otherObject); }
};

// Counts into a number that outlives it.
class Tally : public Component {
 public:
  // Must be set before the first step, as the callback dereferences it unchecked. The number lives
  // outside the component so that it can still be read after the object is destroyed.
  int* count = nullptr;
  void OnCollisionEnter(const Contact&) override { ++*count; }
};

TEST_F(ContactTest, CallbackMayDestroyEitherObject) {
  for (bool self : {false, true}) {
    SCOPED_TRACE(self ? "destroys itself" : "destroys the other");
    BoxCollider* wall = Box("Wall", Vec3(0), Vec3(2));
    int wallHeard = 0;
    wall->gameObject().AddComponent<Tally>()->count = &wallHeard;
    wall->gameObject().AddComponent<Destroyer>()->self = self;
    // Placed at the wall's centre, the ball overlaps from the start, so a single step is enough to
    // fire the callbacks.
    SphereCollider* ball = Sphere("Ball", Vec3(0, 0, 0));
    Body(ball, true);
    int ballHeard = 0;
    ball->gameObject().AddComponent<Tally>()->count = &ballHeard;
    // The refs turn false once their object is gone, which lets the checks below ask who survived
    // without touching a freed object.
    Ref<GameObject> wallRef = &wall->gameObject(), ballRef = &ball->gameObject();
    Step();
    // The wall hears first (it joined first); destroying the ball silences it, destroying the wall does not.
    EXPECT_EQ(ballHeard, self ? 1 : 0);
    EXPECT_EQ(wallHeard, 1);
    EXPECT_EQ(static_cast<bool>(wallRef), !self);
    EXPECT_EQ(static_cast<bool>(ballRef), self);
    Step(3);  // the world carries on without the freed volumes
    EXPECT_EQ(world->colliderCount(), 1u);
    // Removes whichever object survived. The next round then starts with an empty world, and no
    // Tally is left pointing at this round's counters, which go out of scope here.
    engine->Destroy(wallRef ? wallRef.get() : ballRef.get());
    Step();
    EXPECT_EQ(world->colliderCount(), 0u);
  }
}

TEST_F(ContactTest, TriggerTurnedSolidAtRunTimeCollides) {
  // A target's volume is a trigger while intact and becomes solid when it is destroyed.
  BoxCollider* target = Box("Target", Vec3(0), Vec3(2), true);
  SphereCollider* ball = Sphere("Ball", Vec3(-5, 0, 0));
  Body(ball, true);
  auto* rec = ball->gameObject().AddComponent<ContactRecorder>();
  ball->transform().SetPosition(Vec3(0));
  Step();
  ASSERT_EQ(rec->triggers.size(), 1u);
  // The ball leaves and a step runs before it returns. Without that step the world would never see
  // the pair apart, and coming back would not be a new entry.
  ball->transform().SetPosition(Vec3(-5, 0, 0));
  target->isTrigger = false;
  Step();
  ball->transform().SetPosition(Vec3(0));
  Step();
  EXPECT_EQ(rec->collisions.size(), 1u);
  EXPECT_EQ(rec->triggers.size(), 1u);
}

TEST_F(ContactTest, InactiveOrDisabledVolumesTakeNoPart) {
  BoxCollider* off = Box("Off", Vec3(0), Vec3(2), true);
  BoxCollider* hidden = Box("Hidden", Vec3(0), Vec3(2), true);
  off->SetEnabled(false);
  hidden->gameObject().SetActive(false);
  SphereCollider* ball = Sphere("Ball", Vec3(0));
  Body(ball, true);
  auto* rec = ball->gameObject().AddComponent<ContactRecorder>();
  Step(3);
  EXPECT_TRUE(rec->triggers.empty());
  // The ball alone is counted: disabling a component and deactivating its object both take the
  // volume out of the world.
  EXPECT_EQ(world->colliderCount(), 1u);
  // Enabling it again while overlapping is a new overlap.
  off->SetEnabled(true);
  Step();
  EXPECT_EQ(rec->triggers.size(), 1u);
  std::vector<Collider*> found;
  // The ball and the enabled box are found; the box on the inactive object stays out of queries as
  // well.
  EXPECT_EQ(world->OverlapSphere(Vec3(0), 0.1f, found), 2u);
}

}  // namespace
}  // namespace physics_test
