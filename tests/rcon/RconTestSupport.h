#pragma once
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/SettingsRecord.h"
#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "rcon/RconSession.h"
#include "support/FakeRconServer.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/TempDir.h"

// The console page's output as a list of appended texts.
class RecordingConsole final : public RconEchoTarget {
 public:
  void AppendText(const std::string& text) override { lines.push_back(text); }
  std::string All() const {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
  }
  std::vector<std::string> lines;
};

// A session on 127.0.0.1 with its General page shown, aimed at a fake server.
class RconSessionFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("ORV_HOME", dir.Path().c_str(), 1);
    settings = std::make_unique<CSettingsRecord>(&resolver);
    server = std::make_unique<FakeRconServer>(loop, clock);
    session = std::make_unique<CRconSession>(
        RconSessionServices{loop, clock, prompt, nullptr, PackIPv4(127, 0, 0, 1), &resolver}, *settings, "V0.40");
    session->SetConsole(&console);
    CRconGeneral& g = session->General();
    g.sheetCreated = 1;
    g.serverAddress = "127.0.0.1";
    g.serverPort = server->Port();
    g.password = "secret";
  }
  void TearDown() override {
    session.reset();
    unsetenv("ORV_HOME");
  }

  CRconGeneral& General() { return session->General(); }
  CRconSocket& Socket() { return session->Socket(); }
  RconSessionState State() { return session->State(); }

  // Runs the loop until `done` (bounded: 3 s).
  template <typename Pred>
  bool Pump(Pred done) {
    return loop.RunUntil(done, 3000);
  }
  // Runs the loop until nothing is left to deliver (loopback datagrams are
  // queued before sendto returns, so an idle round means quiet).
  void Settle() {
    for (int i = 0; i < 200 && loop.RunOnce(20) > 0; ++i) {
    }
  }
  void Connect() {
    General().ToggleConnection();
    ASSERT_TRUE(Pump([&] { return State() == RconState::Ready; })) << "state " << State() << "\n" << console.All();
    Settle();
  }
  // The datagram the program sends for an rcon command.
  std::string Wire(const std::string& command) const {
    return std::string("\xFF\xFF\xFF\xFF", 4) + "rcon " + session->Socket().challenge + " \"secret\" " + command;
  }
  void Expire() { clock.Advance(settings->m_TimeoutRcon + 1); }

  TempDir dir;
  PollEventLoop loop;
  FakeClock clock;
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  RecordingConsole console;
  std::unique_ptr<CSettingsRecord> settings;
  std::unique_ptr<FakeRconServer> server;
  std::unique_ptr<CRconSession> session;
};
