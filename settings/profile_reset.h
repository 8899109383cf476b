#pragma once
// Operations on the profile store as a whole that the window's buttons start: the factory reset,
// the frame button that stores the DPI level in section 6 and loads that section, and what an
// imported configuration must hold.
#include "settings/ini_source.h"

// Whether the factory sections a reset loads are there ([CfgReset2]..[CfgReset4] with a profile;
// profile 1's factory buttons are the program's own).
bool HoldsFactorySections(IniSource& ini);

// The factory section a reset loads the program-wide settings and the current profile's
// reactions from.
constexpr int kResetProfileSection = 2;

// Whether a file is a whole configuration of this program: every key the loads of it read, in
// every section they read (HoldsEveryKeyLoaded): [Config1]..[Config4] whole (the next start, a
// profile chosen later or switched on the mouse, and the frame button when [Config6] is short,
// load them), and what a reset loads from [CfgReset2]..[CfgReset4]. A key missing would load as
// 0: a button with no function, a light reaction off, no DPI level on, speeds of 0.
bool IsWholeConfiguration(IniSource& ini);

// Loads the factory sections (profile 1's buttons the defaults, the rest from [CfgReset2]..),
// sets the lighting, speeds and fire time to their fixed reset values, and saves the result into
// [Config1]..[Config4]. Without the factory sections nothing is loaded or saved: false.
bool ResetProfile(IniSource& ini);

// The section the frame button stores the DPI level into and loads every setting but the buttons
// from.
constexpr int kFrameProfileSection = 6;

// Writes DPI_LEVEL into [Config6] and loads that section; when [Config6] lacks a program-wide key,
// the current profile's section takes its place for both. The current profile keeps its own
// button-light reactions: the row in section 6 belongs to no profile, and the next save would write
// it over the current profile's.
void StoreAndLoadFrameProfile(IniSource& ini);
