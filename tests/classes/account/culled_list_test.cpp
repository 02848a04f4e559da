// The long lists draw only the rows in view: rows wholly outside it are hidden while drawing and
// shown again once they scroll in.
#include "Classes/account/GMCulledListView.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestHarness.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(CulledList, RowsOutsideTheViewAreHiddenWhileDrawing)
{
    eng::TestHarness harness;
    std::unique_ptr<eng::SdlRenderer> renderer = eng::SdlRenderer::createHeadless(1334, 750);
    ASSERT_TRUE(renderer);
    eng::Scene* scene = eng::Scene::create();
    harness.enterScene(scene);
    GMCulledListView* list = GMCulledListView::create();
    list->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
    list->setContentSize(eng::Size(200, 100));
    scene->addChild(list);
    for (int i = 0; i < 10; ++i) {
        eng::ui::Widget* row = eng::ui::Widget::create();
        row->setContentSize(eng::Size(200, 40));
        list->pushBackCustomItem(row);
    }
    harness.director()->setRenderer(renderer.get());
    harness.runFrames(1);
    // Rows of 40 in a view of 100 from the top: rows 0 to 2 show.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(list->getItem(i)->isVisible(), i <= 2) << i;

    list->jumpToBottom();
    harness.runFrames(1);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(list->getItem(i)->isVisible(), i >= 7) << i;
    harness.director()->setRenderer(nullptr);
}

}  // namespace
