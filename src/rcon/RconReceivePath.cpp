#include "rcon/RconReceivePath.h"

#include <cstdio>

namespace {
constexpr std::string_view kReplyPrefix("\xFF\xFF\xFF\xFF", 4);
constexpr std::string_view kSplitPrefix("\xFE\xFF\xFF\xFF", 4);
constexpr std::string_view kForward("LOGFWD -:");
constexpr size_t kMinSplit = 14;

char At(std::string_view s, size_t i) { return i < s.size() ? s[i] : '\0'; }

std::string DottedText(const Endpoint& e) {
  std::string t = EndpointText(e);
  return t.substr(0, t.rfind(':'));
}
}  // namespace

// The opening part of a split rcon reply carries the type byte 'l'; any
// payload that starts with the reply prefix counts when the part byte is unusable.
CRconReceivePath::CRconReceivePath() : m_splits(SplitReassembler::kAnyFirstType) {}

std::string CRconReceivePath::ReplyText(std::string_view d) {
  // A print reply drops its type byte; a log line ("log L ...") keeps its word.
  if (At(d, 4) == 'l' && At(d, 5) != 'o' && At(d, 6) != 'g') return std::string(d.substr(5));
  return std::string(d.substr(4));
}

CRconReceivePath::Outcome CRconReceivePath::Take(std::string_view d, const Endpoint& from, const Context& ctx) {
  Outcome out;
  if (d.empty()) return out;
  if (d.size() > kMaxDatagram) d = d.substr(0, kMaxDatagram);

  std::string warning;
  if (ctx.strictSource) {
    const bool want17 = ctx.state == 17;
    const Endpoint& expected = want17 ? ctx.service : ctx.peer;
    if (expected.addr == 0 || !(from == expected)) {
      if (ctx.nowSeconds - m_lastIgnored > kWarnSeconds) {
        m_lastIgnored = ctx.nowSeconds;
        out.ignored = from;
      }
      return out;
    }
  } else if (ctx.checkSource && !(from == ctx.peer) && !(ctx.alsoAccept.addr != 0 && from == ctx.alsoAccept)) {
    if (ctx.nowSeconds - m_lastWarning <= kWarnSeconds) return out;
    m_lastWarning = ctx.nowSeconds;
    char text[200];
    std::snprintf(text, sizeof text,
                  "Receiving something from a unvalidated IP (%s:%u). Maybe you should disable the option rcon | "
                  "check source address.",
                  DottedText(from).c_str(), static_cast<unsigned>(from.port));
    warning.assign(kReplyPrefix);
    warning += text;
    warning += '\0';
    d = warning;
  }

  const std::string forward = std::string(kForward) + std::to_string(ctx.peer.port);
  if (d.size() > forward.size() && d.substr(0, forward.size()) == forward && d[forward.size()] == '\0') {
    d = d.substr(forward.size() + 1);
    if (d.size() < 4) return out;
  }

  if (ctx.state == 17) {
    // The address answer is raw bytes: keep its real length.
    out.texts.emplace_back(d);
    return out;
  }
  out.tooBig = d.size() >= kTooBig;

  const std::string_view head = d.substr(0, 4);
  if (head == kSplitPrefix) {
    if (d.size() < kMinSplit) return out;
    std::optional<std::string> joined = m_splits.Add(d, from);
    if (!joined) return out;
    std::string_view j = *joined;
    if (j.substr(0, 4) == kReplyPrefix && j.size() >= 5) {
      out.texts.emplace_back(j.substr(j[4] == 'l' ? 5 : 4));
    } else {
      out.texts.emplace_back(j);
    }
    return out;
  }
  if (head != kReplyPrefix) return out;
  out.texts.push_back(ReplyText(d));
  return out;
}
