/*
 * Decides which names and counts the macro page's edits accept, and keeps button assignments on
 * the right file macro after macros or groups are deleted or the group list is replaced. The name
 * checks build on GroupNameUsable and IsReservedDeviceName. Each Follow function gives
 * RewriteGroupAssignments a rewrite of one code; only file-macro codes reach it, and the result
 * tells whether any code changed.
 */
#include "macros/macro_page_rules.h"

#include <algorithm>
#include <array>

#include "macros/macro_groups.h"
#include "macros/macro_record.h"
#include "settings/ini_value.h"

namespace {

bool AllBlanks(std::u16string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c == u' '; });
}

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

bool IsReservedDeviceName(std::u16string_view name)
{
    std::u16string upper(name);
    std::transform(upper.begin(), upper.end(), upper.begin(), Upper);
    // The whole name must match after upper-casing, so "nul" counts but "NUL.txt" does not.
    for (const char16_t* device : {u"CON", u"PRN", u"AUX", u"NUL"}) {
        if (upper == device) return true;
    }
    // COM or LPT followed by one digit from 1 to 9: "lpt3" is reserved, "COM0" and "COM10" are
    // not.
    return upper.size() == 4 && (upper.starts_with(u"COM") || upper.starts_with(u"LPT")) && upper[3] >= u'1' &&
           upper[3] <= u'9';
}

// Runs `rewrite` over every file-macro assignment of the four profiles.
template <typename Rewrite>
bool RewriteGroupAssignments(ProfileButtonTable& assignments, Rewrite rewrite)
{
    bool changed = false;
    for (auto& profile : assignments) {
        for (uint32_t& code : profile) {
            if (AssignmentKindOf(code) != AssignmentKind::FileMacro) continue;
            const uint32_t updated = rewrite(code);
            // The code is stored back even when unchanged, and `changed` stays true once any code
            // has differed.
            changed = changed || updated != code;
            code = updated;
        }
    }
    return changed;
}

}  // namespace

bool GroupNameUsable(std::u16string_view name)
{
    if (name.empty() || name.size() > kMaxGroupNameChars) return false;
    // Only the first and last characters are checked, so a blank or dot inside, as in "v1.2", is
    // allowed.
    for (char16_t end : {name.front(), name.back()}) {
        if (end == u' ' || end == u'.') return false;
    }
    constexpr std::u16string_view kReserved = u"\\/:*?\"<>|";
    for (char16_t c : name) {
        if (c < 0x20 || c == 0x7F || kReserved.find(c) != std::u16string_view::npos) return false;
    }
    return !IsReservedDeviceName(name);
}

bool GroupNameTextUnfinished(std::u16string_view text)
{
    // A text that is already usable, longer than a name may be, or only blanks is never
    // unfinished.
    if (text.empty() || text.size() > kMaxGroupNameChars || AllBlanks(text) || GroupNameUsable(text)) return false;
    const size_t first = text.find_first_not_of(u" .");
    // Only blanks and dots with at least one dot, such as "." or " ..", counts as unfinished.
    if (first == std::u16string_view::npos) return true;
    // Strips blanks and dots from both ends. "v1." gives "v1", which is usable, so "v1." is
    // unfinished; "a*." gives "a*", which is not.
    const std::u16string_view inner = text.substr(first, text.find_last_not_of(u" .") - first + 1);
    // Only the ends and reserved device names stand in the way: a character no name may hold does.
    return GroupNameUsable(inner) || IsReservedDeviceName(inner);
}

bool GroupNameTextRejected(std::u16string_view text, std::u16string_view lastAccepted)
{
    if (text.empty() || AllBlanks(text)) return true;
    const std::u16string last(lastAccepted);
    // With "Work" last accepted, " Work" and "Work " are rejected here, while "Work  " falls
    // through to GroupNameUsable.
    if (text == u" " + last || text == last + u" ") return true;
    return !GroupNameUsable(text);
}

bool MacroNameTextRejected(std::u16string_view text)
{
    // Accepted texts hold at most kMacroNameUnits - 1 units.
    return text.empty() || AllBlanks(text) || text.size() >= kMacroNameUnits;
}

RepeatCountInput ReadRepeatCount(std::u16string_view text)
{
    // Saturating conversion: a 30-digit number reads as the largest count, not a wrapped one.
    const int32_t typed = ParseIniInt(text);
    // Example: "0" gives {1, true}, "70000" gives {65535, true}, "12" gives {12, false}.
    if (typed < 1) return {1, true};
    if (typed > 65535) return {65535, true};
    return {static_cast<uint16_t>(typed), false};
}

std::u16string ImportGroupName(std::u16string_view fileName)
{
    // The first ".dat", in exact case: "a.dat.dat" gives "a", "x.data" gives "x", and "Work.DAT"
    // gives empty.
    const size_t dat = fileName.find(u".dat");
    if (dat == std::u16string_view::npos) return {};
    return std::u16string(fileName.substr(0, dat));
}

bool FollowDeletedMacro(ProfileButtonTable& assignments, uint32_t group, uint32_t macro)
{
    return RewriteGroupAssignments(assignments, [&](uint32_t code) -> uint32_t {
        // Example, deleting macro 3 of group 1: (1,3) becomes none, (1,5) becomes (1,4), and (1,2)
        // and (0,5) stay.
        if (FileMacroGroup(code) != static_cast<int>(group)) return code;
        const int index = FileMacroIndex(code);
        if (index == static_cast<int>(macro)) return AssignmentCodes::kNone;
        if (index > static_cast<int>(macro)) return MakeFileMacroCode(group, static_cast<uint32_t>(index - 1));
        return code;
    });
}

bool FollowReplacedGroups(ProfileButtonTable& assignments, std::span<const ListedGroup> before,
                          std::span<const ListedGroup> after, const SameGroupFile& sameFile)
{
    return RewriteGroupAssignments(assignments, [&](uint32_t code) -> uint32_t {
        // A code that does not decode to a file macro, or that names a group or macro missing from
        // `before`, is erased.
        if (!IsValidFileMacro(code)) return AssignmentCodes::kNone;
        const auto group = static_cast<size_t>(FileMacroGroup(code));
        const auto macro = static_cast<size_t>(FileMacroIndex(code));
        if (group >= before.size() || macro >= before[group].macros.size()) return AssignmentCodes::kNone;
        const std::vector<std::u16string>& old = before[group].macros;
        const std::u16string& name = old[macro];
        // Counts the same-named macros before it: names {a, b, a} with macro 2 give occurrence 1.
        const auto occurrence = std::count(old.begin(), old.begin() + static_cast<std::ptrdiff_t>(macro), name);
        const auto target = std::find_if(after.begin(), after.end(), [&](const ListedGroup& listed) {
            return sameFile(listed.name, before[group].name);
        });
        if (target == after.end()) return AssignmentCodes::kNone;
        std::ptrdiff_t seen = 0;
        // seen++ runs only on a name match. With target names {a, x, a}, the a at 0 makes seen 1,
        // and the a at 2 matches occurrence 1 and becomes the new code. Positions at or beyond
        // kMacrosPerGroup are never searched.
        for (size_t m = 0; m < target->macros.size() && m < AssignmentCodes::kMacrosPerGroup; ++m) {
            if (target->macros[m] == name && seen++ == occurrence)
                return MakeFileMacroCode(static_cast<uint32_t>(target - after.begin()), static_cast<uint32_t>(m));
        }
        return AssignmentCodes::kNone;
    });
}

bool FollowDeletedGroup(ProfileButtonTable& assignments, uint32_t group)
{
    return RewriteGroupAssignments(assignments, [&](uint32_t code) -> uint32_t {
        const int owner = FileMacroGroup(code);
        // Example, deleting group 2: codes of group 2 are erased, (4,1) becomes (3,1), and group 1
        // stays. An owner at or beyond kMacroGroups is left as it is.
        if (owner == static_cast<int>(group)) return AssignmentCodes::kNone;
        if (owner > static_cast<int>(group) && owner < static_cast<int>(AssignmentCodes::kMacroGroups))
            return MakeFileMacroCode(static_cast<uint32_t>(owner - 1), static_cast<uint32_t>(FileMacroIndex(code)));
        return code;
    });
}
