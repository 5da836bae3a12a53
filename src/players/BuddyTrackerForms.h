#pragma once
// The tracker dialogs' checks and texts, without the toolkit.
#include <cstdint>
#include <string>
#include <string_view>

#include "players/BuddyTrackerMessages.h"

// Refusal texts of the user data dialog, in the order they are checked; ""
// when the form may be sent.
struct UserForm {
  std::string nickname, password, repeat, birthYear;
  int birthMonth = 0;  // 0 none, 1-12
};
std::string CheckUserForm(const UserForm& form);
// "%i-%02i-00" of year and month, or "0000-00-00" when neither is given.
std::string BirthDate(const std::string& yearText, int month);
// Birth year and month of a stored date: the year only when 1900-2002.
void SplitBirthDate(const std::string& date, std::string& yearText, int& month);

std::string CheckLoginForm(uint32_t id, const std::string& password);

inline constexpr size_t kMaxAuthReason = 253;
inline constexpr const char* kAuthReasonTooLong =
    "The lenght of an authorization request is limited to 250!\r\nPlease truncate your reason!";

// The standard decimal conversion: blanks, an optional sign, the digits.
int32_t DecimalValue(std::string_view text);

// Age in the search list: empty below 2 or above 102.
std::string SearchAgeText(uint32_t age);
// Age in the details: shown only from 1 to 102.
std::string DetailsAgeText(uint32_t age);
// The English country name of a two-letter code; "" when unknown.
std::string CountryNameOfCode(const std::string& code);
// "tag (name)" when both exist, else the one that exists.
std::string ClanText(const std::string& tag, const std::string& name);
// First and last name joined by a blank, trimmed.
std::string FullName(const std::string& first, const std::string& last);
// "mailto:" and the address with everything but unreserved characters and
// '@' percent-encoded, so '?' and '&' can add no headers. "" for no address.
std::string MailtoAddress(const std::string& email);

// The search dialog: a typed id is rewritten as its number ("" for 0).
std::string NormalizeBuddyIdText(const std::string& text);
bool SearchHasCriteria(const tracker::SearchFields& fields);
