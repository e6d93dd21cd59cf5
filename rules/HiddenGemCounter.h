// The main menu's hidden gem grant as a counter with three moves: six mute
// toggles, two customize openings, one more toggle credits the grant; a run
// start or a toggle out of turn closes the sequence until the next launch.
// The count is the game manager's `code`. Relies on nothing.
#pragma once

namespace aerolune {

class HiddenGemCounter {
 public:
  static constexpr int kGrant = 1000000;
  static constexpr int kClosed = 10;

  struct AfterToggle {
    int code;
    bool grant;  // credit kGrant gems now
  };
  static AfterToggle MuteToggled(int code);
  static int CustomizeOpened(int code) { return code == 6 || code == 7 ? code + 1 : code; }
  static int RunStarted(int /*code*/) { return kClosed; }
};

}  // namespace aerolune
