#pragma once

class CSettingsRecord;

// What the LAN search dialog edits, one value per control, with the rules
// that enable its controls. The dialog only shows it.
struct LanSearchState {
  // Control ids of the dialog.
  enum Control {
    kSearch = 5024,
    kDefaultRange = 1283,
    kManualRange = 1285,
    kPortFrom = 5020,
    kToLabel = 5025,
    kPortTo = 5021,
    kAutoSearch = 1080,
    kNotWhilePlaying = 5031,
    kDeleteDown = 1300,
    kKeepFavorites = 1301,
    kDontSave = 1081,
    kScanLocal = 5032,
  };
  // Bits of "Lan_Flags" the dialog owns.
  static constexpr int kFlagAutoSearch = 0x01;
  static constexpr int kFlagDontSave = 0x02;
  static constexpr int kFlagNotWhilePlaying = 0x04;
  static constexpr int kFlagDeleteDown = 0x08;
  static constexpr int kFlagKeepFavorites = 0x10;
  static constexpr int kFlagScanLocal = 0x20;
  static constexpr int kDialogFlags = 0x3F;

  bool search = false;
  bool manual = false;
  int portFrom = 27005;
  int portTo = 27115;
  int flags = 0;  // the six option bits

  static LanSearchState FromSettings(const CSettingsRecord& settings);
  // Replaces the six option bits (others stay) and stores the range, kept
  // within 1-65535.
  void ApplyTo(CSettingsRecord& settings) const;

  bool Flag(int bit) const { return (flags & bit) != 0; }
  void SetFlag(int bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); }
  // Whether a control may be used with the current values.
  bool IsEnabled(int control) const;
  // The check box of a flag, or 0.
  static int FlagOfControl(int control);
};
