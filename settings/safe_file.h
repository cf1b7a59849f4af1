// All-or-nothing file saves: the new contents go to a temporary file beside the target, are
// flushed to the disk, then take the target's name in one rename. Whatever stops a save half-way
// (a kill, a full disk, a write error, a file held open), the target is the complete old file or
// the complete new one.
#pragma once
#include <stddef.h>

// Writes size bytes of data to path through a temporary file in the same folder (the name
// ReplacingTemporaryPath gives), then swaps it in (ReplaceFileW for a file that exists, so that it
// keeps its attributes and access rights). A target briefly held open by another program
// is retried for a short while. On failure the temporary file is deleted, the old file is
// untouched, and the result is false (GetLastError tells why).
bool WriteFileReplacing(const wchar_t* path, const void* data, size_t size);

// The temporary file a save of path by this process uses: path followed by ".tmp-kowrel-" and the
// process id, so that copies of Kowrel in other sessions saving the same file keep to their own.
// False when it does not fit in capacity characters.
bool ReplacingTemporaryPath(const wchar_t* path, wchar_t* temporary, size_t capacity);
// The same for a save by the process processId.
bool ReplacingTemporaryPathOf(const wchar_t* path, unsigned long processId, wchar_t* temporary, size_t capacity);

// Deletes the temporary files that saves of path stopped half-way left behind: the one of every
// process that no longer runs (this one's included: it has no save under way when it calls this),
// and ".tmp-kowrel" alone, the name earlier versions used. A save another running copy has under
// way keeps its file. True when one was deleted.
bool RemoveReplacingLeftover(const wchar_t* path);

// Fault seam for tests: makes the next saves fail or stop at a chosen point.
enum {
    kSafeFileNoFault = 0,
    kSafeFileAtWrite,    // at the writeIndex-th WriteFile call (1-based) of a save
    kSafeFileAtFlush,    // at FlushFileBuffers
    kSafeFileAtSwap,     // at the rename
};

struct CSafeFileFault {
    int point;           // one of the values above
    int writeIndex;      // for kSafeFileAtWrite
    bool stop;           // true: the save is abandoned where it stands, as a kill would leave it
                         // (the temporary file stays, half written at a write); false: the call
                         // fails there (at a write after half its bytes, as a full disk does)
    size_t chunk;        // bytes per WriteFile call; 0 for the normal size
};

// Applies fault to every later save until it is called with null.
void SetSafeFileFault(const CSafeFileFault* fault);
// Calls hold at every point of every later save (before each write, the flush and the rename;
// writeIndex as above, 0 for the others) until it is called with null: a test keeps a save
// waiting there, as a slow disk or a busy copy would, while another writer goes on.
typedef void (*CSafeFileHold)(int point, int writeIndex, void* context);
void SetSafeFileHold(CSafeFileHold hold, void* context);
// The WriteFile calls the last save made (or tried).
int SafeFileWriteCount();
