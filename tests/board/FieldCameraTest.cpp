// The board camera: framing a board of a given width, and sliding it out of view and back.
#include "BoardFixture.h"

using namespace BoardTesting;

namespace {

class FieldCameraTest : public BoardTest {
protected:
    Engine::Camera* cam() const { return camera->Camera.get(); }
};

} // namespace

TEST_F(FieldCameraTest, FramesTheWidthWithItsMargins) {
    struct Case {
        float aspect;
        float expectedHalfHeight;
    };
    // Width 7 with side margins 0.5: 8 units across. Up to the target aspect the board fills the
    // width exactly; a wider screen enlarges the view by aspect / 0.462.
    const std::vector<Case> cases{{0.462f, 8.0f / 0.462f * 0.5f},
                                  {0.4f, 8.0f / 0.4f * 0.5f},
                                  {0.5625f, 8.0f / 0.5625f * 0.5f * (0.5625f / 0.462f)}};
    for (const Case& c : cases) {
        cam()->SetAspect(c.aspect);
        camera->Frame(7.0f, 1.25f, 0.5f);
        EXPECT_NEAR(cam()->orthographicSize, c.expectedHalfHeight, 1e-4f) << c.aspect;
        const Engine::Vector3 p = camera->transform()->position();
        EXPECT_FLOAT_EQ(p.x, 3.5f);
        EXPECT_NEAR(p.y, c.expectedHalfHeight - 1.25f, 1e-4f);
        EXPECT_FLOAT_EQ(p.z, -20.0f);
        EXPECT_FLOAT_EQ(camera->OriginalYAxis, p.y);
        EXPECT_TRUE(camera->AxisConfirmed);
        if (c.aspect <= 0.462f) {
            // The board's edges sit exactly the side margin inside the view.
            const Engine::Vector3 left = cam()->ViewportToWorldPoint({0, 0, 20});
            EXPECT_NEAR(left.x, -0.5f, 1e-3f);
            EXPECT_NEAR(left.y, -1.25f, 1e-3f);
        }
    }
}

TEST_F(FieldCameraTest, HideAndShowSlideTheBoardAway) {
    cam()->SetAspect(0.462f);
    camera->ShowField(); // before the first framing: nothing
    EXPECT_FALSE(camera->AxisConfirmed);
    camera->Frame(7.0f);
    const float y = camera->OriginalYAxis;
    camera->HideField(false);
    EXPECT_TRUE(camera->FieldIsHidden);
    GameSeconds(0.31f);
    EXPECT_NEAR(camera->transform()->position().y, y + 22.0f, 1e-3f);
    camera->ShowField();
    EXPECT_FALSE(camera->FieldIsHidden);
    GameSeconds(0.41f);
    EXPECT_NEAR(camera->transform()->position().y, y, 1e-3f);
    camera->HideField(true);
    EXPECT_NEAR(camera->transform()->position().y, y + 22.0f, 1e-3f);
    // Framing a hidden board keeps it hidden, above its new framed height.
    camera->Frame(5.0f);
    EXPECT_TRUE(camera->FieldIsHidden);
    EXPECT_NEAR(camera->transform()->position().y, camera->OriginalYAxis + 22.0f, 1e-3f);
}
