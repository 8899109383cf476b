#pragma once
// Whole-file replaces: the new file made as a copy beside the old one, flushed, and moved over it
// in one step; and the program's own reads and writes of a file while such a copy waits.
//
// Each file's copies, reads and writes, flushes and moves are serialised by a lock of that file's
// own, held for one operation at a time and never while a flush or move waits for another
// program's handle: the waits hold no lock of the caller's either when the caller opened an
// AfterLocks before taking its locks (RewriteIniFile).
#include <functional>
#include <string>

// Has `fill` make the new file as a copy beside the file, `staged` (the file's path with ".tmp"
// added, ".N.tmp" beside a copy that still waits), then flushes the copy to the disk and moves it
// over the file in one step: an end of the program at any moment leaves the old file or the new
// one, never a mix of the two. A flush or a move that another program's handle refuses (a scanner
// on the new copy, a backup tool on the file) is tried again for about a second, its waits on the
// program's clock. When `fill` returns false or the copy cannot be flushed or moved, the copy is
// removed and the file stays as it was; returns whether it was replaced. Every whole-file replace
// of the program goes through here.
//
// Until it is moved, the copy is the file for the program's own reads and writes
// (ReadCurrentFile, WriteCurrentFile). A later replace of the file made meanwhile starts from it
// and is the one moved: the last save's bytes win.
bool ReplaceFileWith(const std::u16string& path, const std::function<bool(const std::u16string& staged)>& fill);
// ReplaceFileWith, the copy starting as the file's current bytes and `writes` making the new
// contents with the same profile-string calls as on the file itself, so the new file is the one
// they would have made there. With an AfterLocks open on the calling thread the flush and the
// move wait until it closes, the caller's locks released: the result then tells only whether the
// copy was made, and a copy that cannot be put in place is told then (ReportWriteFailure). Work
// that must wait for the new file itself (removing what only the old one names) goes in `placed`,
// told once whether the new file is in place: at once with no AfterLocks open, otherwise when it
// closes (after the failure is told).
bool RewriteIniFile(const std::u16string& path, const std::function<bool(const std::u16string& staged)>& writes,
                    std::function<void(bool placed)> placed = {});
// ReplaceFileWith, the new file a copy of `source` made writable (a read-only one would refuse
// every later save); on any failure `target` stays as it was.
bool ReplaceFileWithCopy(const std::u16string& source, const std::u16string& target);
// A copy takes its source's attributes: a read-only one would refuse every later save. Whether the
// file is writable now (true for a file that is not there).
bool ClearReadOnly(const std::u16string& path);

// Has `read` read the file's current bytes: the copy that waits to replace it, or the file itself.
void ReadCurrentFile(const std::u16string& path, const std::function<void(const std::u16string& current)>& read);
// Has `write` write into the file's current bytes and gives its result. Into a copy that waits the
// write is made on the file itself as well, so that a copy that is never moved loses none of it;
// one the copy refuses (a scanner holds it without write sharing) is kept and made into it again
// before it is moved, and the result is the file's. `write` owns what it writes: it may be kept.
bool WriteCurrentFile(const std::u16string& path, const std::function<bool(const std::u16string& target)>& write);
