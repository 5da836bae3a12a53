#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/DatagramSocket.h"

class Resolver;

// The start-up notice: one datagram naming the version, sent once to the
// maker's UDP service. No answer is awaited and send errors are not
// reported. A host name is looked up on a worker first; the tick sends once
// the look-up is done.
class CStartupNotice {
 public:
  using SendTo = std::function<bool(std::string_view bytes, const Endpoint& to)>;

  CStartupNotice(Resolver& resolver, SendTo sendTo);
  ~CStartupNotice();
  CStartupNotice(const CStartupNotice&) = delete;
  CStartupNotice& operator=(const CStartupNotice&) = delete;

  // An empty host sends nothing; a dotted address sends at once.
  void Start(const std::string& host, int port, const std::string& versionText);
  // Sends a notice whose look-up has finished (a failed one is dropped).
  void Poll();
  bool Pending() const { return m_lookup != nullptr; }
  // A look-up still running finishes on its own and its result is dropped;
  // with `wait` (a resolver that goes with the caller) it is waited for.
  void Abandon(bool wait);

 private:
  struct Lookup;
  Resolver& m_resolver;
  SendTo m_sendTo;
  std::shared_ptr<Lookup> m_lookup;
  std::string m_bytes;
  uint16_t m_port = 0;
};
