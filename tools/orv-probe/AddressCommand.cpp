#include <cstdlib>
#include <memory>

#include "common/Probe.h"
#include "core/Address.h"
#include "platform/Resolver.h"

// orv-probe address [--resolve] [--default-port N] TEXT...: what each address
// parser makes of each text. Host names are looked up only with --resolve.
static int Run(const ProbeArgs& input) {
  ProbeArgs args = input;
  bool resolve = TakeFlag(args, "--resolve");
  std::string portText;
  int defaultPort = TakeOption(args, "--default-port", portText) ? std::atoi(portText.c_str()) : kDefaultGamePort;
  std::unique_ptr<Resolver> resolver;
  if (resolve) resolver = std::make_unique<SystemResolver>();

  for (const std::string& text : args) {
    uint32_t ip = 0;
    int port = 0;
    std::string normalized;
    JsonLine dotted;
    int ok = ParseAddressPort(text.c_str(), &ip, &port, &normalized);
    dotted.Bool("ok", ok);
    if (ok) dotted.Str("address", normalized).Int("port", port).Int("packed", ip);

    JsonLine normal;
    ip = 0;
    port = 0;
    normalized = NormalizeAddress(text, text.size(), &ip, &port, PortMode::Optional);
    normal.Bool("ok", !normalized.empty());
    if (!normalized.empty()) normal.Str("address", normalized).Int("port", port).Int("packed", ip);

    JsonLine server;
    bool hostName = false;
    ip = 0;
    port = 0;
    bool accepted = ParseServerAddress(text, &normalized, &ip, &port, &hostName, defaultPort, true, resolver.get());
    server.Bool("ok", accepted).Bool("hostName", hostName);
    if (accepted) server.Str("address", normalized).Int("port", port).Int("packed", ip);

    JsonLine()
        .Str("text", text)
        .Raw("parseAddressPort", dotted.Text())
        .Raw("normalizeAddress", normal.Text())
        .Raw("parseServerAddress", server.Text())
        .Print();
  }
  return 0;
}
static ProbeCommand reg("address",
                        "address [--resolve] [--default-port N] TEXT...  run the address parsers on each text", Run);
