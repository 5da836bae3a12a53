#pragma once
#include <QString>
#include <string>
#include <string_view>

// The one conversion between stored bytes and Qt text: valid UTF-8 is read as
// UTF-8, anything else as Windows-1252.
QString ToQString(std::string_view bytes);
// Text the user typed back to bytes: Windows-1252 when every character has a
// Windows-1252 byte (what game servers and old files expect), else UTF-8.
std::string FromQString(const QString& text);
bool IsValidUtf8(std::string_view bytes);
