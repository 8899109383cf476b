#pragma once
// A configuration the user imports, put in place of config.ini.
#include <string>

// Replaces `target` (config.ini) with a copy of `source`, made writable, when the copy is a whole
// configuration (IsWholeConfiguration), with its [Init] set to the running profile (g_curConfig)
// and language: the next start keeps what the window shows, not the language or profile of the
// run that wrote the file. One replace (ReplaceFileWith): a file refused, or a step that fails,
// leaves `target` as it was. Returns whether it was replaced. Takes g_settingsMutex for a moment;
// call it without: a switch on the mouse meanwhile is the caller's to write again.
bool ReplaceWithImportedConfig(const std::u16string& source, const std::u16string& target);
