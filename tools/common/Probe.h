#pragma once
// Shared front door of the probe tools: subcommands register themselves, the
// output is one JSON object per line.
#include <cstdint>
#include <fstream>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

using ProbeArgs = std::vector<std::string>;
using ProbeFn = int (*)(const ProbeArgs& args);

struct ProbeCommand {
  ProbeCommand(const char* name, const char* usage, ProbeFn run);
};

int ProbeMain(int argc, char** argv, const char* program, const char* about);

// Builds one JSON object; Print() writes it as one line to stdout.
class JsonLine {
 public:
  JsonLine& Str(std::string_view key, std::string_view value);
  JsonLine& Int(std::string_view key, int64_t value);
  JsonLine& Num(std::string_view key, double value);
  JsonLine& Bool(std::string_view key, bool value);
  JsonLine& Raw(std::string_view key, std::string_view json);  // an already-encoded value
  std::string Text() const { return "{" + m_body + "}"; }
  void Print() const;

 private:
  void Key(std::string_view key);
  std::string m_body;
};

// JSON string literal (with quotes). Bytes that are not valid UTF-8 are
// written as \u00XX, so the output is always valid JSON.
std::string JsonQuote(std::string_view bytes);
// JSON array of already-encoded values.
std::string JsonArray(const std::vector<std::string>& items);

// The file at `path` opened into `file`, or standard input for "-"; null,
// with the error printed, when the file cannot be opened.
std::istream* OpenInput(const std::string& path, std::ifstream& file);

// "--name value" options; returns the value and removes both from `args`.
bool TakeOption(ProbeArgs& args, std::string_view name, std::string& value);
bool TakeFlag(ProbeArgs& args, std::string_view name);
