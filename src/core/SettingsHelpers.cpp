#include "core/SettingsHelpers.h"

#include <cstdio>
#include <map>
#include <memory>

#include "base/AsciiCase.h"
#include "platform/DataFolder.h"

namespace {

std::string& FolderOverride() {
  static std::string folder;
  return folder;
}

std::string Cut(std::string text, size_t bufferSize) {
  if (bufferSize != kUnlimited && text.size() > bufferSize - 1) text.resize(bufferSize - 1);
  return text;
}

std::map<std::string, std::unique_ptr<IniStore>>& Stores() {
  static std::map<std::string, std::unique_ptr<IniStore>> stores;
  return stores;
}

}  // namespace

std::string SettingsFolder() {
  const std::string& f = FolderOverride();
  return f.empty() ? DataFolder() : f;
}

void SetSettingsFolder(const std::string& folder) { FolderOverride() = folder; }

IniStore& SettingsFile(std::string_view fileName) {
  // File names match without case, as they did on the original's file system.
  auto& stores = Stores();
  const std::string folder = SettingsFolder();
  std::string path = folder + "/" + std::string(fileName);
  std::string id = folder + "/" + AsciiLower(fileName);
  auto& slot = stores[id];
  if (!slot) slot = std::make_unique<IniStore>(path, 0600);
  return *slot;
}

void ForgetSettingsFiles() { Stores().clear(); }

ScopedSettingsFolder::ScopedSettingsFolder(const std::string& folder) : m_previous(FolderOverride()) {
  SetSettingsFolder(folder);
}
ScopedSettingsFolder::~ScopedSettingsFolder() { SetSettingsFolder(m_previous); }

// --- helpers on an explicit store -------------------------------------------------

namespace settings {

std::string IndexedKey(std::string_view name, int index) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02i", index);
  return std::string(name) + digits;
}

int DecimalValue(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t n = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    n = n * 10 + (text[i] - '0');
    if (n > 2147483648LL) n = 2147483648LL;  // saturates like strtol on a 32-bit long
  }
  if (negative) n = -n;
  if (n > 2147483647LL) n = 2147483647LL;
  return static_cast<int>(n);
}

std::vector<int> ParseNumberList(std::string_view text) {
  std::vector<int> out;
  size_t start = 0;
  for (size_t comma = text.find(','); comma != std::string_view::npos; comma = text.find(',', start)) {
    out.push_back(DecimalValue(text.substr(start, comma - start)));
    start = comma + 1;
  }
  return out;
}

std::string FormatNumberList(const int* values, int count) {
  std::string out;
  char buf[16];
  for (int i = 0; i < count; ++i) {
    std::snprintf(buf, sizeof buf, "%i,", values[i]);
    out += buf;
  }
  return out;
}

std::string EscapeLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\\r\\n";
    } else {
      out += c;
    }
  }
  return out;
}

std::string UnescapeLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, 4, "\\r\\n") == 0) {
      out += "\r\n";
      i += 4;
    } else {
      out += text[i++];
    }
  }
  return out;
}

int ReadInt(IniStore& ini, std::string_view section, std::string_view key, int def) {
  return ini.GetInt(section, key, def);
}

SaveResult WriteInt(IniStore& ini, std::string_view section, std::string_view key, int value, bool isUnsigned) {
  char buf[16];
  if (isUnsigned)
    std::snprintf(buf, sizeof buf, "%u", static_cast<unsigned>(value));
  else
    std::snprintf(buf, sizeof buf, "%i", value);
  return ini.Set(section, key, buf);
}

std::string ReadString(IniStore& ini, std::string_view section, std::string_view key, std::string_view def,
                       size_t bufferSize) {
  std::optional<std::string> v = ini.Get(section, key);
  return v ? Cut(std::move(*v), bufferSize) : std::string(def);
}

SaveResult WriteString(IniStore& ini, std::string_view section, std::string_view key, std::string_view value) {
  return ini.Set(section, key, value);
}

void ReadList(IniStore& ini, std::string* items, std::string_view name, int count, size_t bufferSize) {
  for (int i = 0; i < count; ++i) {
    items[i] = ReadString(ini, kSettingsSection, IndexedKey(name, i), "", bufferSize);
    if (items[i].empty()) break;
  }
}

SaveResult WriteList(IniStore& ini, const std::string* items, std::string_view name, int count) {
  IniStore::Batch batch(ini);
  for (int i = 0; i < count; ++i) {
    ini.Set(kSettingsSection, IndexedKey(name, i), items[i]);
    if (items[i].empty()) break;
  }
  return batch.End();
}

void ReadIntList(IniStore& ini, int* values, int count, std::string_view key) {
  std::vector<int> numbers = ParseNumberList(ReadString(ini, kSettingsSection, key, "", kIntListBuffer));
  for (size_t i = 0; i < numbers.size() && static_cast<int>(i) < count; ++i) values[i] = numbers[i];
}

SaveResult WriteIntList(IniStore& ini, const int* values, int count, std::string_view key) {
  return ini.Set(kSettingsSection, key, FormatNumberList(values, count));
}

void ReadDWordArray(IniStore& ini, std::vector<uint32_t>& values, std::string_view key, size_t bufferSize) {
  for (int n : ParseNumberList(ReadString(ini, kSettingsSection, key, "", bufferSize)))
    values.push_back(static_cast<uint32_t>(n));
}

SaveResult WriteDWordArray(IniStore& ini, const std::vector<uint32_t>& values, std::string_view key) {
  std::vector<int> signedValues(values.begin(), values.end());
  return ini.Set(kSettingsSection, key, FormatNumberList(signedValues.data(), static_cast<int>(signedValues.size())));
}

}  // namespace settings

// --- the program-wide forms -------------------------------------------------------

bool RefusedForUnreadFile(const SaveResult& result) {
  return !result.ok && !SettingsFile().LoadError().empty();
}

int ReadSettingInt(std::string key, int def, std::string_view section) {
  return settings::ReadInt(SettingsFile(), section, key, def);
}

SaveResult WriteSettingInt(std::string key, int value, int isUnsigned, std::string_view section) {
  return settings::WriteInt(SettingsFile(), section, key, value, isUnsigned != 0);
}

std::string& ReadSettingString(std::string& out, std::string_view key, std::string_view def,
                               std::string_view fileName, std::string_view section, size_t bufferSize) {
  out = settings::ReadString(SettingsFile(fileName), section, key, def, bufferSize);
  return out;
}

SaveResult WriteSettingString(std::string_view key, std::string_view value, std::string_view section) {
  return settings::WriteString(SettingsFile(), section, key, value);
}

void ReadSettingList(std::string* items, std::string_view name, int count) {
  settings::ReadList(SettingsFile(), items, name, count);
}

SaveResult WriteSettingList(const std::string* items, std::string_view name, int count) {
  return settings::WriteList(SettingsFile(), items, name, count);
}

void ReadSettingIntList(int* values, int count, std::string_view key) {
  settings::ReadIntList(SettingsFile(), values, count, key);
}

SaveResult WriteSettingIntList(const int* values, int count, std::string_view key) {
  return settings::WriteIntList(SettingsFile(), values, count, key);
}

void ReadSettingByteList(uint8_t* values, int count, std::string_view key) {
  std::vector<int> numbers =
      settings::ParseNumberList(settings::ReadString(SettingsFile(), kSettingsSection, key, "", kIntListBuffer));
  for (size_t i = 0; i < numbers.size() && static_cast<int>(i) < count; ++i)
    values[i] = static_cast<uint8_t>(numbers[i] & 0xff);
}

SaveResult WriteSettingByteList(const uint8_t* values, int count, std::string_view key) {
  std::vector<int> asSigned(static_cast<size_t>(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i) asSigned[static_cast<size_t>(i)] = static_cast<int8_t>(values[i]);
  return settings::WriteIntList(SettingsFile(), asSigned.data(), count, key);
}

void ReadSettingDWordArray(std::vector<uint32_t>& values, std::string_view key, size_t bufferSize) {
  settings::ReadDWordArray(SettingsFile(), values, key, bufferSize);
}

SaveResult WriteSettingDWordArray(const std::vector<uint32_t>& values, std::string_view key) {
  return settings::WriteDWordArray(SettingsFile(), values, key);
}
