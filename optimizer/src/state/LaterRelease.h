#pragma once
// Freeing what a cancel leaves behind, off the answering thread. A large
// run's trials, seeds and memories take far longer to free than to stop:
// a cancelled pass hands them over here and answers at once, and one thread
// of the library's own frees them meanwhile. The thread touches nothing but
// what it was handed, and it is joined, with everything handed freed, when
// the library unloads.
//
// A run that is never cancelled hands nothing over: it frees as it goes.

#include <memory>
#include <utility>

namespace optimization {

// Takes any owner (its deleter kept). When the release thread cannot take
// it (no memory, no thread), the owner is freed here after all.
void ReleaseLater(std::shared_ptr<void> owned) noexcept;

template <typename T> void ReleaseLater(std::unique_ptr<T> owned) noexcept
{
    if (!owned)
        return;
    try {
        // On failure the unique_ptr keeps its object and frees it here.
        ReleaseLater(std::shared_ptr<void>(std::move(owned)));
    } catch (...) { }
}

// Returns once everything handed over so far is freed.
void WaitForLaterRelease() noexcept;

} // namespace optimization
