#include "common/Probe.h"

#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>

namespace {
struct Entry {
  const char* usage;
  ProbeFn run;
};
std::map<std::string, Entry>& Registry() {
  static std::map<std::string, Entry> r;
  return r;
}
}  // namespace

ProbeCommand::ProbeCommand(const char* name, const char* usage, ProbeFn run) { Registry()[name] = Entry{usage, run}; }

static void PrintHelp(const char* program, const char* about) {
  std::printf("%s - %s\nusage: %s COMMAND [ARGS...]\n\ncommands:\n", program, about, program);
  for (const auto& [name, e] : Registry()) std::printf("  %s\n", e.usage);
}

int ProbeMain(int argc, char** argv, const char* program, const char* about) {
  // A file-size limit makes a write fail, as in the programs, instead of ending the probe.
  std::signal(SIGXFSZ, SIG_IGN);
  if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "help")) {
    PrintHelp(program, about);
    return argc < 2 ? 2 : 0;
  }
  auto it = Registry().find(argv[1]);
  if (it == Registry().end()) {
    std::fprintf(stderr, "%s: unknown command '%s' (try --help)\n", program, argv[1]);
    return 2;
  }
  ProbeArgs args(argv + 2, argv + argc);
  for (const auto& a : args)
    if (a == "--help") {
      std::printf("usage: %s %s\n", program, it->second.usage);
      return 0;
    }
  return it->second.run(args);
}

std::string JsonQuote(std::string_view s) {
  std::string out = "\"";
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
      ++i;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
    } else {
      size_t len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
      bool ok = len >= 2 && i + len <= s.size();
      for (size_t k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
      if (ok && len == 2 && c < 0xC2) ok = false;
      if (ok) {
        out.append(s.substr(i, len));
        i += len;
      } else {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", c);
        out += buf;
        ++i;
      }
    }
  }
  out += '"';
  return out;
}

std::string JsonArray(const std::vector<std::string>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += ",";
    out += items[i];
  }
  return out + "]";
}

void JsonLine::Key(std::string_view key) {
  if (!m_body.empty()) m_body += ",";
  m_body += JsonQuote(key);
  m_body += ":";
}
JsonLine& JsonLine::Str(std::string_view key, std::string_view value) {
  Key(key);
  m_body += JsonQuote(value);
  return *this;
}
JsonLine& JsonLine::Int(std::string_view key, int64_t value) {
  Key(key);
  m_body += std::to_string(value);
  return *this;
}
JsonLine& JsonLine::Num(std::string_view key, double value) {
  Key(key);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6g", value);
  m_body += buf;
  return *this;
}
JsonLine& JsonLine::Bool(std::string_view key, bool value) {
  Key(key);
  m_body += value ? "true" : "false";
  return *this;
}
JsonLine& JsonLine::Raw(std::string_view key, std::string_view json) {
  Key(key);
  m_body += json;
  return *this;
}
void JsonLine::Print() const {
  std::string line = Text();
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::istream* OpenInput(const std::string& path, std::ifstream& file) {
  if (path == "-") return &std::cin;
  file.open(path, std::ios::binary);
  if (!file) {
    JsonLine().Str("file", path).Str("error", "cannot open the file").Print();
    return nullptr;
  }
  return &file;
}

bool TakeOption(ProbeArgs& args, std::string_view name, std::string& value) {
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == name) {
      value = args[i + 1];
      args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
      return true;
    }
  }
  return false;
}

bool TakeFlag(ProbeArgs& args, std::string_view name) {
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == name) {
      args.erase(args.begin() + static_cast<long>(i));
      return true;
    }
  }
  return false;
}
