#pragma once
// What a program that ends at its start (or ends on an error) says about why: one line on its
// standard error, where a terminal or the log it was started with shows it. A program started
// from the desktop has none, and the line goes nowhere.
#include <string>

void WriteStartNote(const std::string& line);
