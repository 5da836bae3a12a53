#include <iostream>
#include <optional>
#include <string>

#include "common/Probe.h"
#include "platform/Clock.h"
#include "platform/DatagramSocket.h"
#include "platform/EventLoop.h"
#include "players/BuddyList.h"
#include "players/BuddyTrackerClient.h"
#include "players/BuddyTrackerCodec.h"

// orv-probe tracker encode|decode|run: the buddy tracker's datagrams and a
// client session against a tracker on this machine. Passwords never appear
// in the output.
namespace {

std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

bool FromHex(const std::string& text, std::string& out) {
  if (text.size() % 2) return false;
  out.clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    int v = 0;
    for (int k = 0; k < 2; ++k) {
      const char c = text[i + k];
      int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (d < 0) return false;
      v = v * 16 + d;
    }
    out += static_cast<char>(v);
  }
  return true;
}

// Letters whose payload carries the user's password.
bool CarriesPassword(char letter) {
  return std::string_view("mobuhjBzsw").find(letter) != std::string_view::npos;
}

// A byte option: decimal digits only, 0 to 255; nothing (and the message)
// for anything else, so a typo never becomes another byte.
std::optional<uint8_t> ByteOption(std::string_view name, const std::string& text) {
  unsigned value = 0;
  bool ok = !text.empty() && text.size() <= 3;
  for (char c : text) {
    ok = ok && c >= '0' && c <= '9';
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (ok && value <= 255) return static_cast<uint8_t>(value);
  JsonLine().Str("error", std::string(name) + " takes a number from 0 to 255").Str("value", text).Print();
  return std::nullopt;
}

int Encode(ProbeArgs args) {
  std::string seedText = "0", flagText;
  TakeOption(args, "--seed", seedText);
  const bool haveFlag = TakeOption(args, "--flag", flagText);
  std::string payload;
  if (args.size() != 1 || !FromHex(args[0], payload) || payload.empty()) {
    JsonLine().Str("error", "usage: tracker encode PAYLOAD_HEX [--seed N] [--flag N]").Print();
    return 2;
  }
  const std::optional<uint8_t> seed = ByteOption("--seed", seedText);
  const std::optional<uint8_t> flag = haveFlag ? ByteOption("--flag", flagText) : tracker::RequestFlag(payload[0]);
  if (!seed || !flag) return 2;
  std::optional<std::string> d = tracker::EncodeRequest(payload, *flag, *seed);
  if (!d) {
    JsonLine().Str("error", "packet over 2000 bytes").Int("length", static_cast<int64_t>(payload.size() + 10)).Print();
    return 1;
  }
  JsonLine().Str("letter", std::string(1, payload[0])).Int("length", static_cast<int64_t>(d->size()))
      .Str("datagram", Hex(*d)).Print();
  return 0;
}

int Decode(const ProbeArgs& args) {
  std::string d;
  if (args.size() != 1 || !FromHex(args[0], d)) {
    JsonLine().Str("error", "usage: tracker decode DATAGRAM_HEX").Print();
    return 2;
  }
  // A request's tag also reads as a reply's tag with the letter 's': requests first.
  if (std::optional<tracker::RequestView> q = tracker::DecodeRequest(d)) {
    JsonLine().Str("kind", "request").Str("letter", std::string(1, q->payload.empty() ? '?' : q->payload[0]))
        .Int("flag", q->flag).Int("seed", q->seed).Bool("checksum_ok", q->checksumOk)
        .Int("payload_length", static_cast<int64_t>(q->payload.size()))
        .Str("payload", !q->payload.empty() && CarriesPassword(q->payload[0]) ? "***" : Hex(q->payload)).Print();
    return 0;
  }
  if (std::optional<tracker::Reply> r = tracker::DecodeReply(d)) {
    JsonLine().Str("kind", "reply").Str("letter", std::string(1, r->letter)).Int("status", r->status)
        .Int("payload_length", static_cast<int64_t>(r->Payload().size())).Str("payload", Hex(r->Payload())).Print();
    return 0;
  }
  JsonLine().Str("error", "not a tracker datagram (tag, length or checksum)").Print();
  return 1;
}

struct PrintingUi : TrackerUi {
  void Message(const std::string& text, const std::string& caption, PromptIcon) override {
    JsonLine().Str("event", "message").Str("caption", caption).Str("text", text).Print();
  }
  void SearchReply(uint8_t status, const tracker::SearchResults& results) override {
    JsonLine().Str("event", "search").Int("status", status).Int("total", results.total)
        .Int("records", static_cast<int64_t>(results.records.size())).Print();
    for (const auto& r : results.records)
      JsonLine().Str("event", "found").Int("id", r.userId).Str("nick", r.nickname).Int("flags", r.flags).Print();
    searched = true;
  }
  bool searched = false;
};

int RunSession(ProbeArgs args) {
  std::string target, idText, search, status;
  TakeOption(args, "--tracker", target);
  TakeOption(args, "--id", idText);
  TakeOption(args, "--search", search);
  TakeOption(args, "--status", status);
  const size_t colon = target.rfind(':');
  const uint32_t addr = colon == std::string::npos ? 0 : BuddyAddressFromText(target.substr(0, colon));
  const int port = colon == std::string::npos ? 0 : std::atoi(target.c_str() + colon + 1);
  if (addr == 0 || (addr & 0xFF) != 127 || port <= 0 || port > 65535 || idText.empty() || !args.empty()) {
    JsonLine().Str("error", "usage: tracker run --tracker 127.x.x.x:PORT --id N [--search T] [--status L]; "
                            "password on standard input").Print();
    return 2;
  }
  std::string password;
  std::getline(std::cin, password);
  int id = std::atoi(idText.c_str());
  int flags = 0;
  PollEventLoop loop;
  DatagramSocket socket;
  if (!socket.Open(0, PackIPv4(127, 0, 0, 1))) {
    JsonLine().Str("error", socket.LastError()).Print();
    return 1;
  }
  CBuddyList buddies;
  PrintingUi ui;
  const Endpoint tracker{addr, static_cast<uint16_t>(port)};
  CBuddyTrackerClient client(
      TrackerSeams{SystemClock::Instance(),
                   [&](const std::string& bytes, const Endpoint& to) {
                     if (auto q = tracker::DecodeRequest(bytes))
                       JsonLine().Str("event", "sent").Str("letter", q->payload.substr(0, 1))
                           .Int("length", static_cast<int64_t>(bytes.size())).Print();
                     return socket.SendTo(bytes.data(), bytes.size(), to) >= 0;
                   },
                   {},
                   {}},
      TrackerUser{id, password, flags}, buddies, nullptr);
  client.SetEndpoint(tracker);
  client.SetUi(&ui);
  client.searchOpen = !search.empty();
  loop.Watch(socket.Fd(), [&] {
    for (int i = 0; i < 64; ++i) {
      char buf[4096];
      Endpoint from;
      const long n = socket.RecvFrom(buf, sizeof buf, from);
      if (n < 0) return;
      std::string_view d(buf, static_cast<size_t>(n));
      if (auto r = tracker::DecodeReply(d))
        JsonLine().Str("event", "reply").Str("letter", std::string(1, r->letter)).Int("status", r->status)
            .Int("length", n).Print();
      client.OnTrackerReply(d, from, false);
    }
  });
  bool listed = false, searchSent = false, statusSent = false;
  const int64_t start = SystemClock::Instance().MonotonicMs();
  // Bounded: at most 5 s, the login first, then the optional search and status.
  while (SystemClock::Instance().MonotonicMs() - start < 5000) {
    client.Tick(true, false);
    loop.RunOnce(10);
    client.Pump();
    if (!listed && client.loginTries == 0 && client.loginStamp != 0) {
      listed = true;
      for (const BuddyRecord& r : buddies.head)
        JsonLine().Str("event", "buddy").Int("id", r.trackerUserId).Str("nick", r.nicknames[0])
            .Int("online", r.hitPorts[1]).Str("server", r.hitServerNames[0]).Print();
    }
    if (listed && !search.empty() && !searchSent) {
      tracker::SearchFields f;
      f.nickname = search;
      client.SendSearch(f);
      searchSent = true;
    }
    if (listed && !status.empty() && !statusSent) {
      client.SendStatus(status[0], nullptr);
      statusSent = true;
    }
    if (listed && (search.empty() || ui.searched) && client.QueuedDatagrams() == 0 &&
        (status.empty() || statusSent))
      break;
  }
  JsonLine().Bool("listed", listed).Int("buddies", static_cast<int64_t>(buddies.head.size()))
      .Bool("password_kept", !password.empty()).Print();
  return listed ? 0 : 1;
}

int Run(const ProbeArgs& args) {
  if (args.empty()) {
    JsonLine().Str("error", "usage: tracker encode|decode|run ...").Print();
    return 2;
  }
  ProbeArgs rest(args.begin() + 1, args.end());
  if (args[0] == "encode") return Encode(rest);
  if (args[0] == "decode") return Decode(rest);
  if (args[0] == "run") return RunSession(rest);
  JsonLine().Str("error", "usage: tracker encode|decode|run ...").Print();
  return 2;
}

}  // namespace

static ProbeCommand reg("tracker", "tracker encode|decode|run ...         the buddy tracker's datagrams and a session", Run);
