// What the owner's last search or replacement came to, for the result line
// that a dialog with the desktop's manners shows under its controls.
#pragma once

namespace sd {

enum class TSearchResult {
    // The line empties. (Not "None", which X11's headers define.)
    Cleared,
    // A match is selected; with a count, "match index of total".
    Found,
    // The same, found from the other end of the text.
    Wrapped,
    NotFound,
    // index occurrences were replaced.
    Replaced,
    // A replace-all ended by a cancel: nothing replaced.
    Cancelled,
    // A replace-all not started: another one runs on the same text.
    Refused,
    // The text is too large to be searched.
    TooLarge,
};

} // namespace sd
