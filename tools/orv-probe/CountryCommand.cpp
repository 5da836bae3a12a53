#include <arpa/inet.h>

#include <cstdio>

#include "common/Probe.h"
#include "core/CountryData.h"
#include "core/CountryTable.h"
#include "core/IpCountryTree.h"
#include "platform/AtomicFile.h"

// orv-probe country [--data FILE] IP...: the country of each address, looked
// up in the same tree the server list uses. Index -1 means no country.
static int Run(const ProbeArgs& argsIn) {
  ProbeArgs args = argsIn;
  std::string dataFile;
  bool own = TakeOption(args, "--data", dataFile);
  if (args.empty()) {
    std::fprintf(stderr, "country: give one or more IPv4 addresses\n");
    return 2;
  }
  CIpCountryTree local;
  CIpCountryTree& tree = own ? local : g_ipCountryTree;
  if (own) {
    std::string text;
    if (!ReadWholeFile(dataFile, text)) {
      std::fprintf(stderr, "country: cannot read %s\n", dataFile.c_str());
      return 1;
    }
    tree.Build(ParseCountryData(text));
  } else {
    tree.Build();
    if (tree.Count() == 0) std::fprintf(stderr, "country: no country data at %s\n", CountryDataPath().c_str());
  }
  int status = 0;
  for (const auto& ip : args) {
    in_addr addr{};
    if (inet_pton(AF_INET, ip.c_str(), &addr) != 1) {
      JsonLine().Str("ip", ip).Str("error", "not an IPv4 address").Print();
      status = 1;
      continue;
    }
    const CountryNode* node = tree.Find(ntohl(addr.s_addr));
    int index = node ? node->country : -1;
    JsonLine().Str("ip", ip).Int("index", index).Str("code", CountryCode(index)).Str("name", CountryName(index)).Print();
  }
  return status;
}
static ProbeCommand reg("country", "country [--data FILE] IP...   country index, code and name of each address", Run);
