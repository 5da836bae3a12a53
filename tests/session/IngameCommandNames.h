#pragma once
// The console commands the shipped in-game templates give the player, and
// the commands a text names, for checking one against the other.
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "session/IngameTemplates.h"

// Every "alias NAME" of the shipped orv_ingame.cfg.
inline std::set<std::string> DefinedIngameCommands() {
  std::ifstream in(IngameTemplateFolder() + "orv_ingame.cfg");
  std::set<std::string> names;
  static const std::regex alias(R"(^alias (\S+) )");
  std::smatch m;
  for (std::string line; std::getline(in, line);)
    if (std::regex_search(line, m, alias)) names.insert(m[1]);
  return names;
}

// The words of `text` that look like our console commands ("orv..."), but
// file names and the templates' "<placeholders>".
inline std::set<std::string> NamedIngameCommands(const std::string& text) {
  static const std::regex placeholder("<[^<>]*>");
  static const std::regex word(R"(\borv[a-z_]+\b(?!\.))");
  const std::string words = std::regex_replace(text, placeholder, " ");
  std::set<std::string> names;
  for (auto it = std::sregex_iterator(words.begin(), words.end(), word); it != std::sregex_iterator(); ++it)
    names.insert(it->str());
  return names;
}
