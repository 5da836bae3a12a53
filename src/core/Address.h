#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class Resolver;

// Address texts as users and files give them. A packed address has the first
// octet in its lowest byte (a + b*256 + c*65536 + d*16777216), the layout of
// ServerRecord::ip.

inline constexpr int kDefaultGamePort = 27015;

enum class PortMode { Optional = 0, Required = 1, Forbidden = 2 };

uint32_t PackAddress(const uint8_t octets[4]);
void UnpackAddress(uint32_t packed, uint8_t octets[4]);
// "%d.%d.%d.%d" of a packed address.
std::string FormatPackedAddress(uint32_t packed);

// A dotted address with an optional ":port" (27015 when absent); strict about
// zero octets ("0" alone) and needs more than 7 characters. 1 on success.
int ParseAddressPort(const char* text, uint32_t* ip, int* port, std::string* normalized);

// Addresses from files and replies: blanks before a group's first digit count
// as zeros, blanks after its last digit are ignored. Returns the normalised text,
// or "" when invalid. Without a port in PortMode::Optional, *port is set to 0.
std::string NormalizeAddress(std::string_view text, size_t length, uint32_t* ip, int* port,
                             PortMode mode);

// Whether a game server can have this address and port, so the program may
// add it to a list and query it: never "this network" (0.x), multicast
// (224-239), reserved or broadcast (240 and up), nor port 0 or above 65535.
// Loopback is a server like any other. The parsers above stay as lenient as
// their callers need; whatever adds a server asks this too.
bool IsServerAddress(uint32_t ip, int port);

// "host" or "host:port" through the resolver (blocking: call on a worker).
int ResolveHostPort(std::string_view text, int* port, uint8_t octets[4], int defaultPort, Resolver* resolver);

// The user's entry (or a handed-over link): tidied, then a dotted address, else a
// host name through `resolver` (null: host names fail, the flag is still set).
// Either way the result must pass IsServerAddress.
bool ParseServerAddress(std::string text, std::string* normalized, uint32_t* ip, int* port, bool* isHostName,
                        int defaultPort, bool tidy, Resolver* resolver);
// What a server added by host name keeps as its dynamic address: the entry
// tidied as above, host and the port it resolved with ("game.example:27020
// clan server" gives "game.example:27020"), so it can be looked up again.
std::string DynamicHostText(const std::string& entered, int port);
