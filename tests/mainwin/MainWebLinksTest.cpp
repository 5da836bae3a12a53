#include "mainwin/MainWebLinks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "core/SettingsRecord.h"
#include "mainwin/StartupNotice.h"
#include "support/ScriptedResolver.h"

TEST(MainWebLinksTest, LinkAddressesCaptionsAndAboutPage) {
  CSettingsRecord s(nullptr);
  s.m_helpUrl = "http://127.0.0.1/help";
  s.m_forumUrl = "http://127.0.0.1/forum";
  s.m_partnerUrl[5] = "http://127.0.0.1/p6";
  s.m_partnerName[1] = "Second";
  const std::pair<int, std::string> links[] = {
      {57670, "http://127.0.0.1/help"}, {32986, ""}, {34013, "http://127.0.0.1/forum"},
      {35015, ""}, {2084, "http://127.0.0.1/p6"}, {32801, ""},
  };
  for (const auto& [id, address] : links) EXPECT_EQ(LinkAddress(s, id), address) << id;
  EXPECT_TRUE(IsLinkCommand(2084));
  EXPECT_FALSE(IsLinkCommand(32801));
  EXPECT_EQ(PartnerCaption(s, 1), "Second");
  EXPECT_EQ(PartnerCaption(s, 0), "Partner 1");

  EXPECT_EQ(AboutTitle("V0_40"), "About Orvane  - V0 40");
  EXPECT_EQ(AboutTitle("V0.40"), "About Orvane  - V0.40");
  EXPECT_EQ(AboutPagePath("/opt/orv", "/usr/share/orv"), "/opt/orv/About.html");
  EXPECT_EQ(AboutPagePath("/opt/orv/", "/usr/share/orv"), "/opt/orv/About.html");
  EXPECT_EQ(AboutPagePath("", "/usr/share/orv"), "/usr/share/orv/About.html");
}

TEST(MainWebLinksTest, BannerTimerRefreshesOnlyWithAPeriodAndWhenReady) {
  CBannerTimer off;
  EXPECT_FALSE(off.Tick(0, true, 1'000'000));
  EXPECT_FALSE(off.Tick(0, true, 9'000'000));
  EXPECT_EQ(off.clock, 0);

  CBannerTimer t;
  EXPECT_FALSE(t.Tick(5, true, 100'000));  // starts the clock
  EXPECT_FALSE(t.Tick(5, true, 105'000));  // strictly more than the period
  EXPECT_FALSE(t.Tick(5, false, 106'000));  // busy: waits
  EXPECT_TRUE(t.Tick(5, true, 106'000));
  EXPECT_EQ(t.clock, 106'000);
  EXPECT_FALSE(t.Tick(5, true, 110'000));
}

TEST(StartupNoticeTest, SendsOnceToADottedOrLookedUpAddressAndNeverToNone) {
  ScriptedResolver resolver{{"notice.test", "127.0.0.9"}, {"everyone.test", "255.255.255.255"}};
  std::vector<std::pair<std::string, Endpoint>> sent;
  auto sendTo = [&](std::string_view bytes, const Endpoint& to) {
    sent.emplace_back(std::string(bytes), to);
    return true;
  };
  auto drain = [](CStartupNotice& n) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (n.Pending() && std::chrono::steady_clock::now() < limit) {
      n.Poll();
      std::this_thread::yield();
    }
  };

  CStartupNotice dotted(resolver, sendTo);
  dotted.Start("127.0.0.2", 28125, "V0.40");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].first, "orvstart--V0_40");
  EXPECT_EQ(sent[0].second, (Endpoint{PackIPv4(127, 0, 0, 2), 28125}));
  EXPECT_EQ(resolver.Lookups(), 0);

  CStartupNotice named(resolver, sendTo);
  named.Start("notice.test", 4000, "V0.40");
  EXPECT_EQ(sent.size(), 1u) << "a host name is never looked up on the calling thread";
  drain(named);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].second, (Endpoint{PackIPv4(127, 0, 0, 9), 4000}));
  named.Poll();
  EXPECT_EQ(sent.size(), 2u);

  CStartupNotice unknown(resolver, sendTo), empty(resolver, sendTo);
  unknown.Start("unknown.test", 4000, "V0.40");
  drain(unknown);
  empty.Start("", 28125, "V0.40");
  EXPECT_FALSE(empty.Pending());
  EXPECT_EQ(sent.size(), 2u);

  // A hand-edited service address no peer can have gets nothing, typed or looked up.
  for (const char* host : {"255.255.255.255", "224.0.0.1", "0.0.0.0", "everyone.test"}) {
    CStartupNotice none(resolver, sendTo);
    none.Start(host, 28125, "V0.40");
    drain(none);
  }
  EXPECT_EQ(sent.size(), 2u);
}
