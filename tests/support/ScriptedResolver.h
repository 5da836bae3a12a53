#pragma once
#include <arpa/inet.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "platform/Resolver.h"

// Resolver with a fixed answer table (host -> dotted address); everything
// else fails, as in the loopback-only test namespace. Counts look-ups.
class ScriptedResolver final : public Resolver {
 public:
  ScriptedResolver() = default;
  ScriptedResolver(std::initializer_list<std::pair<const std::string, std::string>> answers) : m_answers(answers) {}
  std::optional<uint32_t> ResolveIPv4(const std::string& host) override {
    ++m_lookups;
    std::lock_guard lock(m_mutex);
    auto it = m_answers.find(host);
    if (it == m_answers.end()) return std::nullopt;
    in_addr a{};
    if (inet_pton(AF_INET, it->second.c_str(), &a) != 1) return std::nullopt;
    return a.s_addr;
  }
  std::optional<uint32_t> LocalAddress() override { return std::nullopt; }
  void Set(const std::string& host, const std::string& address) {
    std::lock_guard lock(m_mutex);
    m_answers[host] = address;
  }
  int Lookups() const { return m_lookups; }

 private:
  std::mutex m_mutex;
  std::map<std::string, std::string> m_answers;
  std::atomic<int> m_lookups{0};
};
