#include <unistd.h>

#include "common/Probe.h"
#include "mainwin/VersionCheck.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"

// orv-probe version-check URL: runs the program's version check against URL
// ("%s" in it takes "V0_40"), printing each request state, then the reply
// code and message, or that it was given up.
static int Run(const ProbeArgs& args) {
  if (args.size() != 1) {
    JsonLine().Str("error", "usage: version-check URL").Print();
    return 2;
  }
  const std::string url = VersionCheckAddress(args[0], "V0.40");
  CVersionCheck check(CurlHttpClient::Instance(), SystemClock::Instance());
  const int started = check.StartVersionCheck(url);
  JsonLine().Str("url", url).Int("started", started).Int("state", check.RequestState()).Print();
  int last = check.RequestState();
  // The tick's rule: a failure or 25 s end the check; poll every 10 ms.
  while (check.RequestState() != kVersionComplete) {
    if (check.RequestState() == kVersionFailed || check.ElapsedMs() > kVersionCheckLimitMs) {
      JsonLine().Int("state", check.RequestState()).Bool("given_up", true).Int("ms", check.ElapsedMs()).Print();
      return 1;
    }
    check.PollVersionCheck();
    if (check.RequestState() != last) {
      last = check.RequestState();
      JsonLine().Int("state", last).Print();
    }
    usleep(10000);
  }
  check.ParseVersionReply();
  JsonLine()
      .Int("state", check.RequestState())
      .Int("code", check.ReplyCode())
      .Str("message", check.ReplyMessage())
      .Int("bytes", static_cast<int>(check.ReplyText().size()))
      .Print();
  return 0;
}
static ProbeCommand reg("version-check", "version-check URL                     the start-up version check", Run);
