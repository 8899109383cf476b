#pragma once
// Which keys a profile load reads, from which section, and where each value goes: one table that
// the load (LoadProfile) stores by and the checks of what a file holds go by, so a key the load
// reads is never one the checks miss.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A numbered key's name: "K" and 3 give "K3".
std::u16string NumberedKey(const std::u16string& name, size_t number);

struct ProfileKey {
    std::u16string name;
    size_t chars;  // read buffer, the null included
    size_t index;  // button, DPI level, colour or effect the key is of (0 for single keys)
    // Puts the value read into the settings state; `profile` names the row of a button key.
    void (*store)(size_t profile, size_t index, int32_t value);
};

// K0..K8: a profile's button assignments.
const std::vector<ProfileKey>& ButtonKeys();
// LED_REACT_EN i and LED_REACT_TYPE i, i 0..8: a profile's button-light reactions.
const std::vector<ProfileKey>& ReactionKeys();
// The program-wide settings (DPI levels and colours, lighting, speeds, fire time), in the order a
// load reads them. LED_USER_COLER_EN, LED_CYC_TIME and LED_FEATURE_SCOLOR are saved but change
// nothing when loaded, so they are not among them.
const std::vector<ProfileKey>& ProgramWideKeys();

// Every key LoadProfile(ini, n, reset) reads, with its section and the profile row it fills, in
// the order it reads them: the buttons of all four profiles ("CfgReset" ones when resetting,
// profile 1's then the program's own defaults, read from nowhere), the program-wide settings of
// section n, the reactions of `currentProfile` from section n and, unless resetting, every other
// profile's from its own section.
void ForEachKeyLoaded(int n, bool reset, size_t currentProfile,
                      const std::function<void(const std::u16string& section, const ProfileKey& key, size_t profile)>& visit);
