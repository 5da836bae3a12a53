// The buddy tracker client acting on decoded replies: a sequence of steps,
// each a flag byte (bits 0-1: the sender: the tracker (0 and 3), a stranger, the
// tracker's address from another port; bit 2: the bytes go as they are,
// else wrapped as a well-formed reply; bit 3: a game runs; bits 4-7: what the
// user or the tick does first: time-outs, login as another user, registration,
// own details, a buddy's details, remove, add, the search dialog, a game
// start), a reply letter, a status byte, a two-byte length and the payload.
// Checks: a datagram from anyone but the tracker, or one that does not decode,
// changes nothing; a reply sends nothing itself (only the answers to
// authorization requests go out, after the handler); a pending operation ends
// only by its own reply; the own id and password change only by the login or
// registration they answer; the buddy list grows only by a list reply and by
// no more buddies than its bytes can hold.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"
#include "players/BuddyList.h"
#include "players/BuddyTrackerClient.h"
#include "players/BuddyTrackerCodec.h"

namespace {

const Endpoint kTracker{PackIPv4(127, 0, 0, 1), 28125};

// Answers every question by the requester's id, so all choices occur.
struct AnsweringUi : TrackerUi {
  AuthChoice AskAuthorization(const tracker::AuthRequest& r, bool) override {
    return static_cast<AuthChoice>(r.requesterId % 3);
  }
  std::optional<std::string> AskAddReason(const tracker::AuthRequest& r) override {
    if (r.requesterId % 2) return std::nullopt;
    return std::string("hi");
  }
};

struct Snapshot {
  int pendingOp, id, buddies;
  int64_t pendingStamp, answersStamp, statusStamp, loginStamp, loginIntervalMs;
  std::string password, candidatePassword;
  uint32_t candidateId, received;
  int keepAliveCount, keepAliveInterval, loginTries;
  char lastLetter;
  size_t queued;
  bool operator==(const Snapshot&) const = default;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FakeClock clock;
  CBuddyList list;
  int id = 41;
  std::string password = "secret";
  int flags = 0;
  size_t sent = 0;
  std::vector<std::function<void()>> posted;
  TrackerSeams seams{clock,
                     [&](const std::string&, const Endpoint& to) {
                       if (!(to == kTracker)) std::abort();
                       ++sent;
                       return true;
                     },
                     {},
                     [&](std::function<void()> fn) { posted.push_back(std::move(fn)); }};
  CBuddyTrackerClient client(seams, TrackerUser{id, password, flags}, list, nullptr);
  client.SetEndpoint(kTracker);
  AnsweringUi ui;
  client.SetUi(&ui);
  const Endpoint senders[] = {kTracker, Endpoint{PackIPv4(127, 0, 0, 2), 28125}, Endpoint{kTracker.addr, 28126},
                              kTracker};
  auto snap = [&] {
    return Snapshot{client.pendingOp,      id,
                    static_cast<int>(list.head.size()),
                    client.pendingStamp,   client.answersStamp,
                    client.statusStamp,    client.loginStamp,
                    client.loginIntervalMs, password,
                    client.candidatePassword, client.candidateId,
                    client.received,       client.keepAliveCount,
                    client.keepAliveInterval, client.loginTries,
                    client.lastLetter,     client.QueuedDatagrams()};
  };

  size_t pos = 0;
  while (size - pos >= 5) {
    const uint8_t f = data[pos];
    const char letter = static_cast<char>(data[pos + 1]);
    const uint8_t status = data[pos + 2];
    const size_t len = std::min<size_t>(data[pos + 3] | (data[pos + 4] << 8), size - pos - 5);
    const std::string_view payload(reinterpret_cast<const char*>(data) + pos + 5, len);
    pos += 5 + len;

    switch (f >> 4) {
      case 1:
        clock.Advance(2100);
        client.Tick(true, false);
        break;
      case 2: client.StartLoginAs(status + 1u, "pass" + std::to_string(status)); break;
      case 3: {
        tracker::UserFields user;
        user.password = "newpass";
        client.StartRegistration(user, status & 1);
        break;
      }
      case 4: client.StartOwnDetails(); break;
      case 5: client.RequestDetails(status + 1); break;
      case 6: client.SendRemoveBuddy(status + 1u); break;
      case 7: client.SendAddBuddy(status + 1u, "hi", status & 1); break;
      case 8: client.searchOpen = !client.searchOpen; break;
      case 9: client.ReportGameStart(tracker::StatusServer{}, status & 1, false); break;
      default: break;
    }
    // The paced sends go out before the reply comes.
    for (int i = 0; i < 400 && client.QueuedDatagrams() > 0; ++i) {
      clock.Advance(tracker::kPingPauseMs);
      client.Pump();
    }

    const std::string datagram = (f & 4) ? std::string(payload) : tracker::EncodeReply(letter, status, payload, status);
    const Endpoint from = senders[f & 3];
    const std::optional<tracker::Reply> reply = tracker::DecodeReply(datagram);
    const Snapshot before = snap();
    const size_t postedBefore = posted.size();
    client.OnTrackerReply(datagram, from, (f & 8) != 0);
    const Snapshot after = snap();

    if (!(from == kTracker) || !reply) {
      if (!(after == before) || posted.size() != postedBefore) std::abort();
      continue;
    }
    const char l = reply->letter;
    if (after.queued != before.queued || posted.size() > postedBefore + 1) std::abort();
    if (after.pendingOp != before.pendingOp) {
      const int op = before.pendingOp;
      const bool answered = after.pendingOp == TrackerOp::kNone &&
                            (((l == 'g' || l == 'v') && op == TrackerOp::kAdd) || (l == 'i' && op == TrackerOp::kRemove) ||
                             (l == 'k' && (op == TrackerOp::kOwnDetails || op == TrackerOp::kBuddyDetails)) ||
                             (l == 'a' && (op == TrackerOp::kLogin || reply->status == 0)) ||
                             ((l == 'n' || l == 'p') && op == TrackerOp::kRegister));
      if (!answered) std::abort();
    }
    const bool loginTaken = l == 'a' && before.pendingOp == TrackerOp::kLogin && before.candidateId != 0 &&
                            after.id == static_cast<int>(before.candidateId) &&
                            after.password == before.candidatePassword;
    const bool registered = (l == 'n' || l == 'p') && before.pendingOp == TrackerOp::kRegister &&
                            after.password == before.candidatePassword;
    if (after.id != before.id && !loginTaken && !registered) std::abort();
    if (after.password != before.password && !loginTaken && !registered &&
        !(l == 'a' && reply->status == 0 && after.password.empty()))
      std::abort();
    if (after.buddies > before.buddies &&
        (l != 'a' || static_cast<size_t>(after.buddies - before.buddies) > reply->Payload().size() / 4))
      std::abort();

    // The window steps the handler posted: only the answers to authorization
    // requests send, at most an add and the answers, each after three pings.
    const size_t sentBefore = sent + client.QueuedDatagrams();
    auto items = std::move(posted);
    posted.clear();
    for (auto& fn : items) fn();
    if (sent + client.QueuedDatagrams() > sentBefore + (l == 'C' ? 8 : 0)) std::abort();
  }
  return 0;
}
