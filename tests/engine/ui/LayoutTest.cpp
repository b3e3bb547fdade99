// Rectangles: anchors, pivot, size delta, nesting, the transform's scale, canvas scaling, and that
// layout and meshes are redone only when an input changed.
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"

namespace {

using engine::Rect;
using engine::Vec2;
using uitest::UiScene;

// The rectangle's corners on the canvas (bottom left, top right).
void CanvasBox(const engine::RectTransform& r, Vec2& lo, Vec2& hi) {
  // Two opposite corners describe the box only while it is not rotated, which holds for the
  // rectangles in these tests.
  Vec2 c[4];
  r.GetCanvasCorners(c);
  lo = c[0];
  hi = c[2];
}

// Anchors are fractions of the parent, and sizeDelta is added to the span between them. For
// "stretch inset" the span is the whole 1080 x 1920 canvas, so the size is 980 x 1720; centred,
// that gives x from 50 to 1030 and y from 100 to 1820.
struct AnchorCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
  Vec2 lo, hi;  // expected canvas corners on the 1080 x 1920 canvas
};

// UiScene is already a test fixture, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class Anchoring : public UiScene, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(Anchoring, PlacesTheRectangleInItsParent) {
  const AnchorCase& c = GetParam();
  auto* r = Rect("r", Vec2(0.5f), Vec2(0));
  r->anchorMin = c.anchorMin;
  r->anchorMax = c.anchorMax;
  r->pivot = c.pivot;
  r->anchoredPosition = c.position;
  r->sizeDelta = c.sizeDelta;
  // The fields are plain data, and the corners are read after a frame has laid them out.
  Frame();
  Vec2 lo, hi;
  CanvasBox(*r, lo, hi);
  EXPECT_NEAR(lo.x, c.lo.x, 1e-3f);
  EXPECT_NEAR(lo.y, c.lo.y, 1e-3f);
  EXPECT_NEAR(hi.x, c.hi.x, 1e-3f);
  EXPECT_NEAR(hi.y, c.hi.y, 1e-3f);
}

// The pivot is the point of the rectangle placed at the anchor. "top bar" has pivot y = 1 on the
// top edge, so its 150 units hang down from 1920 to 1770. "tab bar hidden" ends up wholly below
// the canvas, which shows that rectangles are not clamped to their parent.
INSTANTIATE_TEST_SUITE_P(
    Cases, Anchoring,
    ::testing::Values(
        AnchorCase{
            "centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910}, {640, 1010}},
        AnchorCase{"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {1080, 1920}},
        AnchorCase{
            "stretch inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}, {50, 100}, {1030, 1820}},
        AnchorCase{"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150}, {0, 1770}, {1080, 1920}},
        AnchorCase{"bottom-left pivot", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 60}, {10, 20}, {60, 80}},
        AnchorCase{
            "top-right, moved", {1, 1}, {1, 1}, {1, 1}, {-30, -40}, {100, 100}, {950, 1780}, {1050, 1880}},
        AnchorCase{"tab bar hidden",
                   {0.5f, 0},
                   {0.5f, 0},
                   {0.5f, 0},
                   {0, -300},
                   {1080, 200},
                   {0, -300},
                   {1080, -100}}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "top-right,
      // moved" becomes "top_right__moved". Case names must still differ after the replacement. The
      // cast is needed because isalnum is undefined for negative char values.
      std::string n = info.param.name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(UiScene, ChildrenFollowTheirParentAndItsScale) {
  auto* panel = Rect("panel", Vec2(0.5f), Vec2(400, 400), Vec2(100, 0));
  auto* child = Rect("child", Vec2(1, 1), Vec2(100, 50), Vec2(0), &panel->transform());
  child->pivot = Vec2(1, 1);
  Frame();
  Vec2 lo, hi;
  CanvasBox(*child, lo, hi);
  // The panel's centre is at (640, 960) and its half size is 200, so its top right corner is (840,
  // 1160). The child is anchored there by its own top right corner.
  EXPECT_NEAR(hi.x, 540 + 100 + 200, 1e-3f);
  EXPECT_NEAR(hi.y, 960 + 200, 1e-3f);
  EXPECT_NEAR(lo.x, hi.x - 100, 1e-3f);

  // A routine that scales the panel's transform scales everything under it about the pivot.
  panel->transform().SetLocalScale({0.5f, 0.5f, 1});
  Frame();
  CanvasBox(*child, lo, hi);
  // The panel's pivot stays at x = 640 while its half width shrinks from 200 to 100, and the
  // child's width of 100 is drawn as 50.
  EXPECT_NEAR(hi.x, 640 + 100, 1e-3f);
  EXPECT_NEAR(hi.y, 960 + 100, 1e-3f);
  EXPECT_NEAR(hi.x - lo.x, 50, 1e-3f);

  // Moving the panel moves the child too.
  panel->anchoredPosition = Vec2(-100, 0);
  Frame();
  CanvasBox(*child, lo, hi);
  // The scale of 0.5 still applies: the centre moves to 540 - 100 = 440, and the scaled half width
  // adds 100.
  EXPECT_NEAR(hi.x, 440 + 100, 1e-3f);
}

TEST_F(UiScene, CanvasScalesToTheWindowByWidthOrHeight) {
  struct Case {
    int w, h;
    float match;
    float scale;
  };
  // Match 0 takes the width ratio to 1080, match 1 the height ratio to 1920, and values between
  // blend them as powers. For 720 x 1920 at 0.5 the ratios are 2/3 and 1, giving sqrt(2/3), about
  // 0.816.
  for (const Case& c : {Case{1080, 1920, 0, 1}, Case{540, 960, 0, 0.5f}, Case{540, 1920, 0, 0.5f},
                        Case{540, 1920, 1, 1}, Case{720, 1920, 0.5f, std::sqrt(720.0f / 1080.0f)}}) {
    e->input().SetScreenSize(c.w, c.h);
    canvas->matchWidthOrHeight = c.match;
    canvas->ForceUpdate();
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " match " << c.match);
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    // Canvas units times the scale must give back the window's pixels, so the side that does not
    // set the scale gets a longer or shorter canvas.
    EXPECT_NEAR(canvas->size().x * canvas->scaleFactor(), static_cast<float>(c.w), 1e-2f);
    EXPECT_NEAR(canvas->size().y * canvas->scaleFactor(), static_cast<float>(c.h), 1e-2f);
  }
}

TEST_F(UiScene, MeshesAreRebuiltOnlyWhenAnInputChanges) {
  auto* r = Rect("box", Vec2(0.5f), Vec2(100, 100));
  auto* image = Add<engine::Image>(r);
  Frame();
  // Later checks count from this value, so the number of rebuilds during set-up does not matter.
  const uint64_t built = image->rebuildCount();
  EXPECT_GE(built, 1u);
  Frame(5);
  EXPECT_EQ(image->rebuildCount(), built) << "nothing changed";

  r->anchoredPosition = Vec2(50, 0);  // a move keeps the mesh (it is drawn through a matrix)
  Frame();
  EXPECT_EQ(image->rebuildCount(), built);

  r->sizeDelta = Vec2(120, 100);  // a new size rebuilds it
  Frame();
  EXPECT_EQ(image->rebuildCount(), built + 1);

  image->fillAmount = 0.5f;  // so does a changed field
  image->type = engine::ImageType::Filled;
  Frame();
  // Two fields changed before the frame, yet they cost a single rebuild.
  EXPECT_EQ(image->rebuildCount(), built + 2);
  ASSERT_EQ(image->mesh().vertices().size(), 4u);
  // The rectangle runs from -60 to 60, so a fill of 0.5 puts the cut edge at -60 + 120 * 0.5 = 0.
  EXPECT_NEAR(image->mesh().vertices()[2].position.x, 0, 1e-4f)
      << "half of a 120-wide rectangle centred on 0";
}

TEST_F(UiScene, DeactivatedObjectsLeaveTheCanvasAndComeBack) {
  auto* r = Rect("box", Vec2(0.5f), Vec2(100, 100));
  Add<engine::Image>(r);
  Frame();
  EXPECT_NE(ui->Raycast({540, 960}), nullptr);
  r->gameObject().SetActive(false);
  Frame();
  EXPECT_EQ(ui->Raycast({540, 960}), nullptr);
  r->gameObject().SetActive(true);
  Frame();
  EXPECT_NE(ui->Raycast({540, 960}), nullptr);
}

TEST_F(UiScene, VerticalLayoutGroupStacksChildrenAndFitsItsContent) {
  auto* list = Rect("list", Vec2(0.5f, 1), Vec2(600, 0));
  // With anchor and pivot both on the top edge, the list's top stays at 1920 while fitting changes
  // its height from 0, so it grows downwards.
  list->pivot = Vec2(0.5f, 1);
  auto* group = Add<engine::VerticalLayoutGroup>(list);
  group->spacing = 10;
  // The first two values are the horizontal padding and the last two the vertical: 600 - 5 - 5
  // leaves the 590 checked below, which replaces each item's own width of 50.
  group->padding = {5, 5, 20, 20};
  group->controlChildWidth = true;
  group->fitContentSize = true;
  engine::RectTransform* items[3];
  for (int i = 0; i < 3; ++i) items[i] = Rect("item", Vec2(0.5f), Vec2(50, 100), Vec2(0), &list->transform());
  Frame(2);
  EXPECT_NEAR(list->size().y, 20 + 3 * 100 + 2 * 10 + 20, 1e-3f);
  for (int i = 0; i < 3; ++i) {
    Vec2 lo, hi;
    CanvasBox(*items[i], lo, hi);
    // Each item starts 110 below the one before, its height of 100 plus the spacing of 10, so item
    // 1 has its top at 1790.
    EXPECT_NEAR(hi.y, 1920 - 20 - i * 110.0f, 1e-3f) << i;
    EXPECT_NEAR(lo.x, 240 + 5, 1e-3f);
    EXPECT_NEAR(hi.x - lo.x, 590, 1e-3f);
  }
}

}  // namespace
