#pragma once
// The keys of the settings store under which the game keeps its progress between launches,
// with the values the game reads when a key was never written and the values that the
// menu's progress reset writes back, and the difficulty chosen in the options. Lives and
// positions are not saved.

#include <string>

namespace progress {

// Highest level the level-selection screen lets the player open (int).
inline constexpr const char* kLevelReached = "levelReached";
// Score of the last run as of its last checkpoint or level end (int); read with the run
// counters' score as the default.
inline constexpr const char* kPlayerScore = "PlayerScore";
// The high score (int); read with the menu's own high score as the default.
inline constexpr const char* kHighScore = "HighScore";
// Name of the high score's holder (string); read with the menu's name field as the default.
inline constexpr const char* kHightScoreName = "HightScoreName";
// The name last typed on a name-entry panel (string): the menu writes it with a new high
// score in place of its authored name. Empty or missing: the authored name.
inline constexpr const char* kPlayerName = "PlayerName";
// Name of the run counters' entity at the last level end (string); nothing reads it.
inline constexpr const char* kScoreName = "ScoreName";

// Read when "levelReached" was never written: only the first level is open.
inline constexpr int kLevelReachedDefault = 1;

// What the progress reset writes ("ScoreName" is left as it is).
inline constexpr int kResetLevelReached = 1;
inline constexpr int kResetPlayerScore = 0;
inline constexpr int kResetHighScore = 0;
inline constexpr const char* kResetHightScoreName = "tuvo";
// What the high-score panel shows for that stored name: it marks "nobody yet", and a player
// would take the word itself for a fault.
inline constexpr const char* kNoHolderShown = "- - -";

/// The high score's holder as the panel shows it.
inline const char* shownHolder(const std::string& stored) {
  return stored == kResetHightScoreName ? kNoHolderShown : stored.c_str();
}

// The difficulty chosen in the options (int: 1 Easy, 2 Normal, 3 Hard), kept across restarts.
// A game that never chose one plays at Normal; any other stored value reads as Normal too.
inline constexpr const char* kDifficulty = "difficulty";
inline constexpr int kDifficultyEasy = 1;
inline constexpr int kDifficultyNormal = 2;
inline constexpr int kDifficultyHard = 3;
/// The speed that a choice adds to the enemy movers (1.5, 3, 4.5).
inline constexpr float difficultyValue(int choice) {
  return choice == kDifficultyEasy ? 1.5f : choice == kDifficultyHard ? 4.5f : 3.0f;
}
/// The choice whose value this is, or 0 for a value that is none of the menu's.
inline constexpr int difficultyChoice(float value) {
  return value == 1.5f ? kDifficultyEasy : value == 3.0f ? kDifficultyNormal : value == 4.5f ? kDifficultyHard : 0;
}

}  // namespace progress
