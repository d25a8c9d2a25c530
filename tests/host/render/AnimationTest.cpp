// Sprite animation: boolean parameters choose clips by the rules in the data.

#include "RenderFixture.h"
#include "host/render/Sprite.h"
#include "host/render/SpriteAnimation.h"

using namespace host;

namespace {

// Checks how boolean parameters select a sprite animation's clip and how that clip's frames reach
// the Sprite beside it. The fixture builds a player whose rules map parameters to clips, with a
// default for when no rule matches. Tests set parameters, run scene frames, then compare the
// current clip and the sprite's frame. The second test breaks the data before the first frame and
// reads the shared log for the reports.
class Animation : public rendertest::RenderScene {
 protected:
  SpriteAnimation& player() {
    auto& a = game->createEntity("Player").addComponent<SpriteAnimation>();
    a.parameters = {"walk", "jump"};
    a.clips = {{"idle", {0}, 10, true}, {"run", {1, 2, 3}, 10, true}, {"jump", {4, 5}, 10, false}};
    a.rules = {{{"jump"}, "jump"}, {{"walk", "!jump"}, "run"}};
    a.defaultClip = "idle";
    return a;
  }
};

TEST_F(Animation, ParametersPickClipsAndFramesAdvance) {
  SpriteAnimation& a = player();
  Sprite* s = a.findComponent<Sprite>();
  ASSERT_NE(s, nullptr) << "a sprite comes with the animation";
  struct Step {
    const char* name;
    bool walk, jump;
    int frames;  // frames of 1/60 s to run
    const char* clip;
    int frame;
  };
  // Clips run at 10 frames per second, so one clip frame lasts 6 scene frames. Twelve more after
  // frame 2 pass through 3 and wrap to 1.
  const Step steps[] = {
      {"nothing set", false, false, 1, "idle", 0},
      {"walking starts the run clip at its first frame", true, false, 1, "run", 1},
      {"0.1 s later, the next frame", true, false, 6, "run", 2},
      {"the clip loops", true, false, 12, "run", 1},
      {"jumping wins over walking", true, true, 1, "jump", 4},
      {"a clip that does not loop holds its last frame", true, true, 60, "jump", 5},
      {"landing goes back to running from the start", true, false, 1, "run", 1},
  };
  // The rows share one player and depend on their order: each continues from the clip and time the
  // last one left. Setting a parameter to the value it already has does not restart the clip.
  for (const auto& st : steps) {
    SCOPED_TRACE(st.name);
    a.setBool("walk", st.walk);
    a.setBool("jump", st.jump);
    for (int i = 0; i < st.frames; ++i) frame();
    EXPECT_EQ(a.currentClip(), st.clip);
    EXPECT_EQ(s->frame, st.frame);
    EXPECT_EQ(a.getBool("walk"), st.walk);
  }
}

TEST_F(Animation, MistakesInTheDataAreReportedByName) {
  // The log outlives a single test, so old lines must go before reports are counted.
  Log::clear();
  SpriteAnimation& a = player();
  a.rules.push_back({{"swim"}, "dive"});
  a.defaultClip = "rest";
  frame();
  EXPECT_TRUE(Log::contains("SpriteAnimation on 'Player': rule names clip \"dive\", which is not among its clips"));
  EXPECT_TRUE(Log::contains("tests \"swim\", which is not among its parameters"));
  EXPECT_TRUE(Log::contains("defaultClip \"rest\" is not among its clips"));
  EXPECT_FALSE(a.getBool("fly"));
  // An undeclared parameter still stores its value; the repeated call shows that the mistake is
  // reported once, not per call.
  a.setBool("fly", true);
  a.setBool("fly", true);
  EXPECT_TRUE(a.getBool("fly"));
  int reports = 0;
  for (const auto& l : Log::lines()) reports += l.text.find("\"fly\"") != std::string::npos;
  EXPECT_EQ(reports, 1);
  frame();  // no clip to show: the sprite keeps its frame
  // The missing default is still named as the current clip, while -1 marks that it has no frame.
  EXPECT_EQ(a.currentClip(), "rest");
  EXPECT_EQ(a.currentFrame(), -1);
}

}  // namespace
