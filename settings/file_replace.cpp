#include "settings/file_replace.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "base/after_locks.h"
#include "base/clock.h"
#include "settings/file_write_failure.h"
#include "settings/ini_value.h"
#include "winlib/unique_handle.h"
#include "winlib/wide.h"

namespace {

// One file's replaces as the program sees them.
struct FileState {
    explicit FileState(std::u16string name) : path(std::move(name)) {}
    const std::u16string path;
    std::recursive_mutex mutex;   // the file's own lock: guards the four below and every use of the file
    std::u16string waiting;       // the newest copy not yet moved over the file; empty when none
    bool waitingFlushed = false;  // whether `waiting` is on the disk as it stands
    // Writes `waiting` refused (a scanner holds it without write sharing) that the file took: made
    // into it again, in order, before anything else is, and before it is moved.
    std::vector<std::function<bool(const std::u16string& target)>> missed;
    int copiesMade = 0;           // names the next copy
    size_t users = 0;             // under g_statesMutex: the state stays listed while it has users
};

std::mutex g_statesMutex;  // guards g_states and each state's users
std::vector<std::shared_ptr<FileState>> g_states;

bool SameFile(const std::u16string& a, const std::u16string& b)
{
    return CompareStringOrdinal(AsWide(a), static_cast<int>(a.size()), AsWide(b), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// The state of a file, listed while this is alive: every user of one file meets the same state.
class FileUse {
public:
    explicit FileUse(const std::u16string& path)
    {
        const std::lock_guard lock(g_statesMutex);
        const auto found =
            std::find_if(g_states.begin(), g_states.end(), [&](const auto& state) { return SameFile(state->path, path); });
        state_ = found != g_states.end() ? *found : g_states.emplace_back(std::make_shared<FileState>(path));
        ++state_->users;
    }
    ~FileUse()
    {
        const std::lock_guard lock(g_statesMutex);
        if (--state_->users == 0) g_states.erase(std::find(g_states.begin(), g_states.end(), state_));
    }
    FileUse(const FileUse&) = delete;
    FileUse& operator=(const FileUse&) = delete;
    FileState& State() const { return *state_; }

private:
    std::shared_ptr<FileState> state_;
};

// A copy that waits to be moved over its file.
struct StagedCopy {
    std::shared_ptr<FileUse> use;
    std::u16string copy;
};

// A copy a read-only file left behind is read-only too: it could be neither deleted nor replaced.
void RemoveStaged(const std::u16string& staged)
{
    SetFileAttributesW(AsWide(staged), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(AsWide(staged));
}

// The current bytes (and attributes) in the copy; a file not there yet gives none, the writes make it.
bool StageCopy(const std::u16string& current, const std::u16string& staged)
{
    if (GetFileAttributesW(AsWide(current)) == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILE_NOT_FOUND)
        return true;
    return CopyFileW(AsWide(current), AsWide(staged), FALSE) != FALSE;
}

// The copy's contents on the disk before its name replaces the file's: a power cut after the move
// must not find the name pointing at data never written. The error when it could not be.
DWORD FlushToDisk(const std::u16string& file)
{
    const UniqueHandle handle(CreateFileW(AsWide(file), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle) return GetLastError();
    return FlushFileBuffers(handle.Get()) != FALSE ? ERROR_SUCCESS : GetLastError();
}

// Backup, sync and scanning tools hold a file open for a moment: a fresh copy without write
// sharing, which refuses the flush; the file without delete sharing, which refuses a move over it
// where a write into it would have gone through. About a second of tries.
constexpr int kMoveTries = 20;
constexpr uint32_t kMoveRetryMs = 50;

bool HeldByAnother(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION;
}

// The writes the waiting copy refused, made into it in order; whether it has them all now (those
// it refuses again stay for the next try). Under the file's lock.
bool CatchUp(FileState& state)
{
    while (!state.missed.empty()) {
        if (!state.missed.front()(state.waiting)) return false;
        state.missed.erase(state.missed.begin());
        state.waitingFlushed = false;
    }
    return true;
}

// The new file's first bytes: none, for a whole replace; or the file's current bytes, with the
// writes the waiting copy has not taken yet.
enum class Start { Empty, CurrentBytes };

// Has `fill` make the copy under the file's lock, started as `start` says; the copy then waits as
// the file's newest. Nothing when `fill` failed or threw (no copy left behind).
std::optional<StagedCopy> Stage(const std::u16string& path, Start start,
                                const std::function<bool(const std::u16string& staged)>& fill)
{
    auto use = std::make_shared<FileUse>(path);
    FileState& state = use->State();
    const std::lock_guard lock(state.mutex);
    const std::u16string current = state.waiting.empty() ? path : state.waiting;
    const std::u16string staged =
        path + (state.copiesMade == 0 ? std::u16string() : u"." + FormatIniInt(state.copiesMade)) + u".tmp";
    ++state.copiesMade;
    struct Removal {
        const std::u16string& staged;
        bool kept = false;
        ~Removal()
        {
            if (!kept) RemoveStaged(staged);
        }
    } removal{staged};
    // One left by an end in the middle of a save would be taken for this one's.
    RemoveStaged(staged);
    if (start == Start::CurrentBytes) {
        if (!StageCopy(current, staged)) return std::nullopt;
        for (const auto& write : state.missed) {
            if (!write(staged)) return std::nullopt;
        }
    }
    if (!fill(staged)) return std::nullopt;
    removal.kept = true;
    state.waiting = staged;
    state.waitingFlushed = false;
    // The new copy holds them (a whole replace wins over them, as over the file itself).
    state.missed.clear();
    return StagedCopy{std::move(use), staged};
}

// Flushes the copy and moves it over the file, trying again while another program holds either;
// the file's lock is held for each try, not for the waits between them.
bool PutInPlace(const StagedCopy& staged)
{
    FileState& state = staged.use->State();
    for (int tried = 1;; ++tried) {
        {
            const std::lock_guard lock(state.mutex);
            // A later copy, made from this one, holds its bytes too: that one is moved.
            if (state.waiting != staged.copy) {
                RemoveStaged(staged.copy);
                return true;
            }
            // A write the copy refused is refused as its flush would be: tried again.
            DWORD error = CatchUp(state) ? ERROR_SUCCESS : ERROR_SHARING_VIOLATION;
            if (error == ERROR_SUCCESS && !state.waitingFlushed) {
                error = FlushToDisk(staged.copy);
                state.waitingFlushed = error == ERROR_SUCCESS;
            }
            if (state.waitingFlushed) {
                if (MoveFileExW(AsWide(staged.copy), AsWide(state.path), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
                    FALSE) {
                    state.waiting.clear();
                    return true;
                }
                error = GetLastError();
            }
            if (!HeldByAnother(error) || tried == kMoveTries) {
                RemoveStaged(staged.copy);
                state.waiting.clear();
                // The file took them.
                state.missed.clear();
                return false;
            }
        }
        GetClock().SleepMs(kMoveRetryMs);
    }
}

}  // namespace

bool ReplaceFileWith(const std::u16string& path, const std::function<bool(const std::u16string& staged)>& fill)
{
    const std::optional<StagedCopy> staged = Stage(path, Start::Empty, fill);
    return staged && PutInPlace(*staged);
}

bool RewriteIniFile(const std::u16string& path, const std::function<bool(const std::u16string& staged)>& writes,
                    std::function<void(bool placed)> placed)
{
    std::optional<StagedCopy> staged = Stage(path, Start::CurrentBytes, writes);
    if (!AfterLocksOpen()) {
        const bool inPlace = staged && PutInPlace(*staged);
        if (placed) placed(inPlace);
        return inPlace;
    }
    if (!staged) {
        if (placed) RunAfterLocks([placed = std::move(placed)] { placed(false); });
        return false;
    }
    RunAfterLocks([copy = std::move(*staged), placed = std::move(placed)] {
        const bool inPlace = PutInPlace(copy);
        if (!inPlace) ReportWriteFailure(copy.use->State().path);
        if (placed) placed(inPlace);
    });
    return true;
}

bool ReplaceFileWithCopy(const std::u16string& source, const std::u16string& target)
{
    return ReplaceFileWith(target, [&](const std::u16string& staged) {
        return CopyFileW(AsWide(source), AsWide(staged), FALSE) != FALSE && ClearReadOnly(staged);
    });
}

bool ClearReadOnly(const std::u16string& path)
{
    const DWORD attributes = GetFileAttributesW(AsWide(path));
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0) return true;
    return SetFileAttributesW(AsWide(path), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY)) != FALSE;
}

void ReadCurrentFile(const std::u16string& path, const std::function<void(const std::u16string& current)>& read)
{
    const FileUse use(path);
    FileState& state = use.State();
    const std::lock_guard lock(state.mutex);
    // The copy with every write made so far, where a scanner now lets it take them.
    if (!state.waiting.empty()) CatchUp(state);
    read(state.waiting.empty() ? path : state.waiting);
}

bool WriteCurrentFile(const std::u16string& path, const std::function<bool(const std::u16string& target)>& write)
{
    const FileUse use(path);
    FileState& state = use.State();
    const std::lock_guard lock(state.mutex);
    if (state.waiting.empty()) return write(path);
    state.waitingFlushed = false;
    // After those it refused before: the copy takes the writes in their order.
    const bool intoCopy = CatchUp(state) && write(state.waiting);
    const bool intoFile = write(path);
    if (intoCopy) return true;
    // Made into the copy once it takes it, before it is moved: the value reaches whatever ends as
    // the file.
    state.missed.push_back(write);
    return intoFile;
}
