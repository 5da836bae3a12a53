#pragma once
// The settings file "orv.ini" and the small family of functions every part of
// orv reads and writes it through. Files are named bare ("orv.ini",
// "ORV_SETUP.INI") and live in the settings folder: the data folder, unless a
// test or tool points it elsewhere.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/IniStore.h"

inline constexpr const char* kSettingsFile = "orv.ini";
inline constexpr const char* kSetupFile = "ORV_SETUP.INI";
inline constexpr const char* kSettingsSection = "orv";

// Folder of the settings files; the data folder unless overridden.
std::string SettingsFolder();
// Points the settings files at another folder (empty: back to the data folder).
void SetSettingsFolder(const std::string& folder);
// The store of a bare settings file name in the settings folder (one store per
// file, kept for the program's life).
IniStore& SettingsFile(std::string_view fileName = kSettingsFile);
// Drops the kept stores, so the next use parses the files afresh: for tests
// and tools that replace a file between uses faster than its time stamp moves.
void ForgetSettingsFiles();

// Points the settings files at `folder` for the life of the object (tests, tools).
class ScopedSettingsFolder {
 public:
  explicit ScopedSettingsFolder(const std::string& folder);
  ~ScopedSettingsFolder();
  ScopedSettingsFolder(const ScopedSettingsFolder&) = delete;
  ScopedSettingsFolder& operator=(const ScopedSettingsFolder&) = delete;

 private:
  std::string m_previous;
};

// Buffer limits of the readers (characters kept = buffer size - 1).
inline constexpr size_t kStringBuffer = 500;
inline constexpr size_t kListBuffer = 200;
inline constexpr size_t kIntListBuffer = 5001;
inline constexpr size_t kDWordArrayBuffer = 5000;
inline constexpr size_t kUnlimited = 0;  // read the whole value

// Every writer returns the save's result: a refused or failed write is never
// dropped on the way to the user.

// A write to "orv.ini" refused because the start could not read the file:
// the start told the user so, and no save repeats it.
bool RefusedForUnreadFile(const SaveResult& result);

// Integer keys; section defaults to "orv".
int ReadSettingInt(std::string key, int def, std::string_view section = kSettingsSection);
// Writes "%u" when `isUnsigned` is non-zero, else "%i".
SaveResult WriteSettingInt(std::string key, int value, int isUnsigned = 0, std::string_view section = kSettingsSection);

// Text keys. The value is cut to `bufferSize` - 1 characters (kUnlimited keeps
// it whole); a missing key yields exactly `def`.
std::string& ReadSettingString(std::string& out, std::string_view key, std::string_view def,
                               std::string_view fileName = kSettingsFile,
                               std::string_view section = kSettingsSection, size_t bufferSize = kStringBuffer);
SaveResult WriteSettingString(std::string_view key, std::string_view value, std::string_view section = kSettingsSection);

// String lists: keys name00, name01, ... of section "orv"; the list ends at
// the first empty element (read: stored, then stop; write: written, then stop).
void ReadSettingList(std::string* items, std::string_view name, int count);
SaveResult WriteSettingList(const std::string* items, std::string_view name, int count);

// Number lists: one key holding "%i," per number.
void ReadSettingIntList(int* values, int count, std::string_view key);
SaveResult WriteSettingIntList(const int* values, int count, std::string_view key);
void ReadSettingByteList(uint8_t* values, int count, std::string_view key);
SaveResult WriteSettingByteList(const uint8_t* values, int count, std::string_view key);
// Appends every comma-terminated number of the key to `values`.
void ReadSettingDWordArray(std::vector<uint32_t>& values, std::string_view key,
                           size_t bufferSize = kDWordArrayBuffer);
SaveResult WriteSettingDWordArray(const std::vector<uint32_t>& values, std::string_view key);

// The same functions on an explicit store (the record and the tools use these).
namespace settings {
int ReadInt(IniStore& ini, std::string_view section, std::string_view key, int def);
SaveResult WriteInt(IniStore& ini, std::string_view section, std::string_view key, int value, bool isUnsigned = false);
std::string ReadString(IniStore& ini, std::string_view section, std::string_view key, std::string_view def,
                       size_t bufferSize = kStringBuffer);
SaveResult WriteString(IniStore& ini, std::string_view section, std::string_view key, std::string_view value);
void ReadList(IniStore& ini, std::string* items, std::string_view name, int count, size_t bufferSize = kListBuffer);
SaveResult WriteList(IniStore& ini, const std::string* items, std::string_view name, int count);
void ReadIntList(IniStore& ini, int* values, int count, std::string_view key);
SaveResult WriteIntList(IniStore& ini, const int* values, int count, std::string_view key);
void ReadDWordArray(IniStore& ini, std::vector<uint32_t>& values, std::string_view key, size_t bufferSize);
SaveResult WriteDWordArray(IniStore& ini, const std::vector<uint32_t>& values, std::string_view key);

// "%s%02i": list element keys (name00, ..., name99, name100).
std::string IndexedKey(std::string_view name, int index);
// The numbers of a "%i," list: each piece before a comma; a trailing piece
// without a comma is ignored.
std::vector<int> ParseNumberList(std::string_view text);
std::string FormatNumberList(const int* values, int count);
// Standard decimal conversion: leading blanks, sign, digits; no digits = 0.
int DecimalValue(std::string_view text);
// Multi-line texts on one line: each line break as the four characters \r\n.
std::string EscapeLineBreaks(std::string_view text);
std::string UnescapeLineBreaks(std::string_view text);
}  // namespace settings
