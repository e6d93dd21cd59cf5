// Every key the game keeps in the preference store, with its kind and the
// value a read falls back to when the key is absent. The code names keys
// only through this list, so a key's spelling and kind are written once.
// Relies on nothing.
#pragma once

namespace aerolune {

// An integer entry of the store.
struct IntKey {
  const char* name;
  int fallback;
};

// A text entry of the store. A null fallback means the reader supplies it
// (the configuration text falls back to the built-in configuration).
struct TextKey {
  const char* name;
  const char* fallback;
};

namespace saved {

// The identifiers of the body and trail every player owns from the start.
inline constexpr const char* kDefaultBodyId = "19af05cca00ef8a418008115108bb07b";
inline constexpr const char* kDefaultTrailId = "a72de15cc8ad6f245b90abf7e00a7ba5";

inline constexpr IntKey kGems{"Gems", 20};                                    // the gem bank
inline constexpr IntKey kHighscore{"Highscore", 0};                           // the best score
inline constexpr TextKey kUnlockedBodies{"UnlockedBodies", kDefaultBodyId};   // space-separated ids
inline constexpr TextKey kUnlockedTrails{"UnlockedTrails", kDefaultTrailId};  // space-separated ids
inline constexpr TextKey kCustomBody{"CustomBody", kDefaultBodyId};     // the chosen body's id
inline constexpr TextKey kCustomTrail{"CustomTrail", kDefaultTrailId};  // the chosen trail's id
// The earliest moment a restart may show an interstitial: a date stamp. The
// key's spelling is what stored data on players' devices carries.
inline constexpr TextKey kInterstitialStamp{"interstitalStamp", "-1"};
inline constexpr TextKey kParseConfig{"ParseConfig", nullptr};  // the last fetched configuration
inline constexpr IntKey kRated{"rated", 0};                     // 1 once the rate-us flow finished
inline constexpr IntKey kRateShown{"RateShown", 0};             // how often the prompt showed
// The language the player chose on the main menu ("en", "zh-Hans"); empty: the device's.
inline constexpr TextKey kLanguage{"Language", ""};
// When the rate-us prompt last showed, or the first launch: a date stamp.
inline constexpr TextKey kRateStamp{"sysString", "-1"};
inline constexpr IntKey kMute{"Mute", 0};  // 1 when sound is muted

// The online leaderboard's own entries. The first two are the player's credentials with the
// server, so no recording or log ever carries them (see IsLeaderboardKey).
inline constexpr TextKey kLeaderboardId{"LeaderboardId", ""};            // the anonymous sign-in id
inline constexpr TextKey kLeaderboardSession{"LeaderboardSession", ""};  // the session token
inline constexpr TextKey kLeaderboardName{"LeaderboardName", ""};        // the name the board shows
inline constexpr TextKey kLeaderboardQueue{"LeaderboardQueue", ""};      // runs waiting to be sent
// A stored queue that could not be read, kept as it was rather than overwritten.
inline constexpr TextKey kLeaderboardQueueUnread{"LeaderboardQueueUnread", ""};

// Whether key is one of the leaderboard's entries: they belong to the service, not to a run,
// and stay out of recordings.
constexpr bool IsLeaderboardKey(const char* key) {
  for (const TextKey& k : {kLeaderboardId, kLeaderboardSession, kLeaderboardName, kLeaderboardQueue,
                           kLeaderboardQueueUnread}) {
    const char* a = k.name;
    const char* b = key;
    while (*a && *a == *b) ++a, ++b;
    if (*a == *b) return true;
  }
  return false;
}

}  // namespace saved

}  // namespace aerolune
