#pragma once
// The keys of the settings store under which the game keeps its progress between launches,
// with the values the game reads when a key was never written and the values that the
// menu's progress reset writes back. Lives, positions and the difficulty are not saved.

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

}  // namespace progress
