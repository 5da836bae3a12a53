// What a player's metadata and the names on the bus become, without a bus.
#include "platform/MprisPlayers.h"

#include <gtest/gtest.h>

TEST(MprisTitle, ArtistAndTitleFromTheMetadata) {
  struct Case {
    const char* name;
    std::vector<MprisMetadataEntry> metadata;
    std::string title;
  } cases[] = {
      {"both", {{"xesam:artist", {"Band"}}, {"xesam:title", {"Song"}}}, "Band - Song"},
      {"title first", {{"xesam:title", {"Song"}}, {"xesam:artist", {"Band"}}}, "Band - Song"},
      {"artists joined", {{"xesam:artist", {"A", "B"}}, {"xesam:title", {"Song"}}}, "A, B - Song"},
      {"title alone", {{"mpris:length", {}}, {"xesam:title", {"Song"}}}, "Song"},
      {"artist alone", {{"xesam:artist", {"Band"}}, {"xesam:title", {}}}, "Band"},
      {"the last of a key counts", {{"xesam:title", {"Old"}}, {"xesam:title", {"New"}}}, "New"},
      {"other keys only", {{"xesam:album", {"Album"}}, {"xesam:url", {"file:///x"}}}, ""},
      {"nothing", {}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(MprisTitle(c.metadata), c.title) << c.name;
}

TEST(MprisTitle, ThePlayingPlayerIsChosenElseTheFirst) {
  const std::string a = "org.mpris.MediaPlayer2.a", b = "org.mpris.MediaPlayer2.b";
  auto playingB = [&](const std::string& p) { return p == b ? "Playing" : "Paused"; };
  auto nonePlaying = [](const std::string&) { return std::string("Stopped"); };
  EXPECT_EQ(ChooseMprisPlayer({"org.freedesktop.DBus", a, b}, playingB), b);
  EXPECT_EQ(ChooseMprisPlayer({":1.5", a, b}, nonePlaying), a);
  EXPECT_EQ(ChooseMprisPlayer({"org.mpris.MediaPlayer", "org.freedesktop.Notifications"}, nonePlaying), "");
  // A player that cannot say its state (it did not answer) is none.
  auto aSilent = [&](const std::string& p) { return p == a ? std::string() : std::string("Paused"); };
  EXPECT_EQ(ChooseMprisPlayer({a, b}, aSilent), b);
  EXPECT_EQ(ChooseMprisPlayer({a}, aSilent), "");
}
