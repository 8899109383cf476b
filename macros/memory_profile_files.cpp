/*
 * Holds each named file as a MemoryIniFile in `files`, keyed by the exact name, so Get and
 * FileExists match names exactly whatever SameFileName says. Put creates a file on its first
 * write, and Rewrite removes a file it created when the writes fail or throw.
 */
#include "macros/memory_profile_files.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "macros/macro_groups.h"

std::u16string MemoryProfileFiles::Get(const std::u16string& file, const std::u16string& section,
                                       const std::u16string& key, size_t bufferChars)
{
    const auto found = files.find(file);
    if (found == files.end()) return {};
    std::vector<char16_t> buffer(bufferChars);
    const size_t length = found->second.GetString(section, key, buffer);
    // The length is clamped to the buffer, so a zero width reads as empty.
    return std::u16string(buffer.data(), std::min(length, buffer.size()));
}

bool MemoryProfileFiles::Put(const std::u16string& file, const std::u16string& section, const std::u16string& key,
                             const std::u16string& value)
{
    // Counts every attempt, failed ones included.
    ++writes;
    return files[file].PutString(section, key, value);
}

bool MemoryProfileFiles::Rewrite(const std::u16string& file, const std::function<bool()>& writes,
                                 std::function<void(bool placed)> placed)
{
    // A file the writes would have made is taken away again with them.
    const bool existed = files.contains(file);
    bool written = false;
    try {
        // operator[] creates the file so that the writes have one to go into.
        written = files[file].Rewrite(writes);
    } catch (...) {
        if (!existed) files.erase(file);
        throw;
    }
    if (!written && !existed) files.erase(file);
    // `placed` is told through RunAfterLocks, never before this returns.
    TellPlaced(std::move(placed), written);
    return written;
}

bool MemoryProfileFiles::SameFileName(const std::u16string& a, const std::u16string& b)
{
    return SameGroupFileName(a, b);
}
