#include "players/WonIDEntry.h"

#include <clocale>
#include <ctime>
#include <locale.h>

#include "core/Address.h"

const WonIDGroupTable& DefaultWonIDGroups() {
  static const WonIDGroupTable table = [] {
    WonIDGroupTable t;
    constexpr uint32_t kGrey = 0x606060, kBlue = 0xC00000, kRed = 0x0000C0, kGreen = 0x008000;
    const WonIDGroup named[] = {
        {"None", 0, kGrey, kGrey},
        {"Friend", 5, kBlue, kBlue},
        {"Clanmate", 11, kBlue, kBlue},
        {"Lamer", 20, 0, kRed},
        {"Lamer light", 2, 0, kRed},
        {"Lamer heavy", 8, 0, kRed},
        {"Auto Added", 0, kGrey, kGrey},
        {"Blue", 6, kBlue, kBlue},
        {"Brown", 3, 0, 0},
        {"Noob", 15, 0, 0},
        {"Good Player", 23, 0, kGreen},
        {"Possible Cheater", 1, kRed, kRed},
        {"Cheater", 7, kRed, kRed},
    };
    int i = 0;
    for (const WonIDGroup& g : named) t[i++] = g;
    for (int custom = 1; i < kWonIDGroupCount; ++i, ++custom)
      t[i] = {"Custom group " + std::to_string(custom), 0, 0, 0};
    return t;
  }();
  return table;
}

std::string FormatIPv4(uint32_t key) { return FormatPackedAddress(key); }

std::string FormatWonIDKey(uint32_t key, bool isIp) { return isIp ? FormatIPv4(key) : std::to_string(key); }

std::string FormatTimestamp(uint32_t time) {
  // The desktop's locale (set by Qt) would translate "%b"; the format is the
  // C locale's.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  const time_t t = static_cast<time_t>(time);
  struct tm local {};
  if (!localtime_r(&t, &local) || !cLocale) return "";
  char buf[128];
  const size_t n = strftime_l(buf, sizeof buf, "%d.%b.%Y %X", &local, cLocale);
  return std::string(buf, n);
}

std::string_view TrimBlanks(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

std::string EscapeListName(std::string_view name) {
  std::string out;
  for (char c : TrimBlanks(name)) {
    if (c == ',') out += '\\';
    out += c;
  }
  return out;
}

bool ListHoldsName(std::string_view names, std::string_view escaped) {
  if (escaped.empty()) return false;
  const std::string probe = ", " + std::string(escaped) + ",";
  for (size_t at = names.find(probe); at != std::string_view::npos; at = names.find(probe, at + 1))
    if (at == 0 || names[at - 1] != '\\') return true;
  return false;
}

std::string_view NamesDisplayView(std::string_view names) {
  if (names.size() < 3) return {};  // "," and ", " (and anything shorter)
  return names.substr(2, names.size() - 3);
}

std::string GetNamesDisplayText(std::string_view names) { return std::string(NamesDisplayView(names)); }
