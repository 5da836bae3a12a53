#pragma once
#include <string>
#include <vector>

#include "platform/UrlOpener.h"

// UrlOpener for tests: records each request and answers with `succeed`.
class RecordingUrlOpener final : public UrlOpener {
 public:
  struct Request {
    bool file;         // OpenFile (true) or OpenAddress (false)
    std::string text;  // the address or path as handed over
  };

  bool OpenAddress(const std::string& url) override {
    requests.push_back({false, url});
    return succeed;
  }
  bool OpenFile(const std::string& path) override {
    requests.push_back({true, path});
    return succeed;
  }

  bool succeed = true;
  std::vector<Request> requests;
};
