/*
 * Runs app::parseOptions on one full argument list and on a table of bad ones, where a refusal
 * must give both an empty result and a message.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

TEST(CommandLine, ParsesTheOptions) {
  std::string err;
  // --report takes no value, so the --window after it is read as the next option.
  auto o = app::parseOptions({"--headless", "--frames", "120", "--dt", "0.02", "--scene", "Lab", "--report", "--window",
                              "540x960", "--settings", "/tmp/s.json"},
                             err);
  ASSERT_TRUE(o) << err;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(*o->frames, 120);
  EXPECT_DOUBLE_EQ(*o->dt, 0.02);
  EXPECT_EQ(*o->scene, "Lab");
  EXPECT_EQ(o->windowWidth, 540);
  EXPECT_EQ(o->windowHeight, 960);
}

TEST(CommandLine, RejectsBadArguments) {
  // Each row must fail alone. 1e-50 is above zero as a double but below the smallest float, about
  // 1.4e-45; 10x10 is well formed yet refused; the last row reads and records the same file.
  const std::vector<std::vector<std::string>> bad = {{"--frames"},
                                                     {"--frames", "-3"},
                                                     {"--frames", "ten"},
                                                     {"--dt", "0"},
                                                     {"--dt", "abc"},
                                                     {"--dt", "1e-50"},
                                                     {"--scene", ""},
                                                     {"--window", "100"},
                                                     {"--window", "10x10"},
                                                     {"--bogus"},
                                                     {"--input", "/tmp/run.input", "--record", "/tmp/run.input"}};
  for (const auto& args : bad) {
    std::string err;
    EXPECT_FALSE(app::parseOptions(args, err)) << args[0];
    EXPECT_FALSE(err.empty());
  }
}
