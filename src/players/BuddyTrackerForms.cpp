#include "players/BuddyTrackerForms.h"

#include <cstdio>

#include "core/CountryTable.h"

int32_t DecimalValue(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  uint32_t v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) v = v * 10u + uint32_t(text[i] - '0');
  return static_cast<int32_t>(negative ? 0u - v : v);
}

std::string CheckUserForm(const UserForm& f) {
  if (f.nickname.size() < 3) return "Nickname must have 3 or more characters!";
  if (f.password.size() < 4 || f.password.size() > 16) return "Password lenght must be between 4 and 16 characters!";
  if (f.password != f.repeat) return "The password fields must be equal! (They are case sensitiv!)";
  if (!f.birthYear.empty()) {
    const int year = DecimalValue(f.birthYear);
    // The text names 1929; 1920 is the limit the tracker takes.
    if (year < 1920 || year > 2000) return "Birth - year must be between 1929 and 2000";
  }
  if (f.birthYear.empty() != (f.birthMonth == 0))
    return "Please enter either both - birth year and month - or none of them!";
  return {};
}

std::string BirthDate(const std::string& yearText, int month) {
  if (yearText.empty() || month <= 0) return "0000-00-00";
  char text[32];
  std::snprintf(text, sizeof text, "%i-%02i-00", DecimalValue(yearText), month);
  return text;
}

void SplitBirthDate(const std::string& date, std::string& yearText, int& month) {
  yearText.clear();
  month = 0;
  if (date.empty()) return;
  const int year = DecimalValue(date.substr(0, 4));
  if (year >= 1900 && year <= 2002) yearText = std::to_string(year);
  if (date.size() >= 7) {
    const int m = DecimalValue(date.substr(5, 2));
    if (m >= 1 && m <= 12) month = m;
  }
}

std::string CheckLoginForm(uint32_t id, const std::string& password) {
  if (id == 0) return "Invalid Buddy ID!";
  if (password.size() < 4) return "Password must have 4 or more characters!";
  return {};
}

std::string SearchAgeText(uint32_t age) { return age < 2 || age > 102 ? std::string() : std::to_string(age); }

std::string DetailsAgeText(uint32_t age) { return age >= 1 && age <= 102 ? std::to_string(age) : std::string(); }

std::string CountryNameOfCode(const std::string& code) {
  if (code.size() != 2) return {};
  for (int i = 0; i < kCountryCount; ++i)
    if (code == CountryCode(i)) return CountryName(i);
  return {};
}

std::string ClanText(const std::string& tag, const std::string& name) {
  if (!tag.empty() && !name.empty()) return tag + " (" + name + ")";
  return tag.empty() ? name : tag;
}

std::string FullName(const std::string& first, const std::string& last) {
  std::string s = first + " " + last;
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string MailtoAddress(const std::string& email) {
  if (email.empty()) return {};
  std::string out = "mailto:";
  static const char* hex = "0123456789ABCDEF";
  for (unsigned char c : email) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~' || c == '@' || c == '+';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string NormalizeBuddyIdText(const std::string& text) {
  const int32_t id = DecimalValue(text);
  return id == 0 ? std::string() : std::to_string(id);
}

bool SearchHasCriteria(const tracker::SearchFields& f) {
  for (const std::string* t : {&f.email, &f.nickname, &f.firstName, &f.lastName, &f.clanName, &f.clanTag})
    if (!t->empty()) return true;
  return f.ageClass != 0 || (f.country != "  " && !f.country.empty());
}
