#include <gtest/gtest.h>

#include <string>

#include "platform/DatagramSocket.h"
#include "platform/EventLoop.h"

namespace {
const uint32_t kLoopback = PackIPv4(127, 0, 0, 1);
}

TEST(DatagramSocket, RoundTripThroughPollLoop) {
  DatagramSocket server, client;
  ASSERT_TRUE(server.Open(0, kLoopback)) << server.LastError();
  ASSERT_TRUE(client.Open(0, kLoopback)) << client.LastError();
  const Endpoint serverEp{kLoopback, server.LocalPort()};
  ASSERT_NE(serverEp.port, 0);

  PollEventLoop loop;
  std::string serverGot, clientGot;
  Endpoint seenFrom;
  loop.Watch(server.Fd(), [&] {
    char buf[64];
    Endpoint from;
    long n = server.RecvFrom(buf, sizeof buf, from);
    ASSERT_GT(n, 0);
    serverGot.assign(buf, static_cast<size_t>(n));
    seenFrom = from;
    server.SendTo("pong", 4, from);
  });
  loop.Watch(client.Fd(), [&] {
    char buf[64];
    Endpoint from;
    long n = client.RecvFrom(buf, sizeof buf, from);
    ASSERT_GT(n, 0);
    EXPECT_EQ(from, serverEp);
    clientGot.assign(buf, static_cast<size_t>(n));
  });

  ASSERT_EQ(client.SendTo("ping", 4, serverEp), 4) << client.LastError();
  EXPECT_TRUE(loop.RunUntil([&] { return !clientGot.empty(); }, 2000));
  EXPECT_EQ(serverGot, "ping");
  EXPECT_EQ(clientGot, "pong");
  EXPECT_EQ(seenFrom, (Endpoint{kLoopback, client.LocalPort()}));
  EXPECT_EQ(EndpointText(serverEp), "127.0.0.1:" + std::to_string(serverEp.port));
}

TEST(DatagramSocket, EmptyQueueWouldBlockAndUnwatchInsideCallbackIsSafe) {
  DatagramSocket s;
  ASSERT_TRUE(s.Open(0, kLoopback));
  char buf[8];
  Endpoint from;
  EXPECT_EQ(s.RecvFrom(buf, sizeof buf, from), -1);
  EXPECT_TRUE(s.WouldBlock());

  PollEventLoop loop;
  int calls = 0;
  loop.Watch(s.Fd(), [&] {
    ++calls;
    s.RecvFrom(buf, sizeof buf, from);
    loop.Unwatch(s.Fd());
  });
  s.SendTo("x", 1, Endpoint{kLoopback, s.LocalPort()});
  s.SendTo("y", 1, Endpoint{kLoopback, s.LocalPort()});
  loop.RunUntil([&] { return calls > 0; }, 2000);
  loop.RunOnce(20);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(loop.WatchCount(), 0u);
}

TEST(PollEventLoop, TimersRepeatUntilRemoved) {
  PollEventLoop loop;
  int ticks = 0;
  int id = loop.AddTimer(5, [&] { ++ticks; });
  loop.RunUntil([&] { return ticks >= 3; }, 2000);
  EXPECT_GE(ticks, 3);
  loop.RemoveTimer(id);
  int before = ticks;
  loop.RunOnce(20);
  EXPECT_EQ(ticks, before);
}
