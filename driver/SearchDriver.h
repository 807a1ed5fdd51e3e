// TSearchDriver: finds and replaces in a TSearchEditor with the search
// routines, passing over hits that begin inside a character (on the second
// byte of a double-byte character in code page 932, on a continuation byte
// in UTF-8), and keeps the small state that stops a failed search from being
// run again the same way. It reports through its events; what the owner
// shows (a caption, a search-string field) is the owner's.
#pragma once

#include "driver/Matcher.h"
#include "driver/SearchEditor.h"
#include "driver/driver_export.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sd {

class SD_DRIVER_EXPORT TSearchDriver {
public:
    explicit TSearchDriver(TSearchEditor& editor);

    // Searches for SearchString from the caret or the selection, down
    // (towards the end) or up, selects the match and reports it.
    void SearchText(bool Direction, bool MatchCase);
    // The same for what matcher finds; SearchString says only whether there
    // is something to search for.
    void SearchText(bool Direction, const TMatcher& matcher);
    // Reports where the selection starts, or that nothing was found.
    void ShowSearchResult();
    // Takes SearchString from the selection or from the word at the caret,
    // and hands it to OnPickFindText.
    void PickFindText();
    // Replaces the occurrence of pattern that begins at the selection start;
    // true when there was one.
    bool ReplaceSelected(const std::string& pattern, const std::string& replacement, bool MatchCase);
    // The same for the match of matcher there, replaced as it says.
    bool ReplaceSelected(const TMatcher& matcher);
    // Replaces, in one change of the text, every occurrence that a search
    // would select; returns their number.
    int32_t ReplaceAllText(const std::string& pattern, const std::string& replacement, bool MatchCase);
    // The same for every match of matcher, left to right, none overlapping.
    int32_t ReplaceAllText(const TMatcher& matcher);
    // Points the next search, in either direction, at the selection's start.
    void SetRestartPoint();

    // What SearchText looks for; the owner keeps it in step with its fields.
    const std::string& SearchString() const { return FSearchString; }
    void SetSearchString(const std::string& value) { FSearchString = value; }
    // Offset of the last match or of the restart point; -1 when the last
    // search found nothing.
    int32_t FoundPos() const { return FFoundPos; }
    void SetFoundPos(int32_t value) { FFoundPos = value; }
    // Direction of the last search that ran, true = down.
    bool LastDirection() const { return FLastDirection; }
    void SetLastDirection(bool value) { FLastDirection = value; }

    // Every search begins here, also one that is skipped.
    std::function<void()> OnSearchStart;
    // A search found a match at the 1-based line and byte column.
    std::function<void(int32_t line, int32_t column)> OnFound;
    std::function<void()> OnNotFound;
    // PickFindText ends here with SearchString, picked or kept.
    std::function<void(const std::string& searchString)> OnPickFindText;

private:
    void DoSearchStart();
    void DoFound(int32_t line, int32_t column);
    void DoNotFound();
    void DoPickFindText();

    TSearchEditor& FEditor;
    std::string FSearchString;
    int32_t FFoundPos = 0;
    bool FLastDirection = false;
};

// Replaces the occurrences of pattern in text that do not begin inside a
// character (on a trail byte, by StrByteKind), left to right and never
// overlapping, in one pass; returns their number.
SD_DRIVER_EXPORT int32_t ReplaceAllAtCharacterStarts(std::string& text, const std::string& pattern,
                                                     const std::string& replacement, bool MatchCase);

// An occurrence replaced: where it was in the old text, and where what
// replaced it is in the new one.
struct TReplaced {
    TMatch Old;
    TMatch New;
};

// ReplaceAllAtCharacterStarts in steps, for an owner that keeps its window
// alive between them, for the matches of any matcher: the same occurrences,
// the same new text. The text must stay as it is, and alive, until the steps
// are over; so must the matcher.
class SD_DRIVER_EXPORT TReplaceAllSteps {
public:
    TReplaceAllSteps(const std::string& text, const TMatcher& matcher);
    ~TReplaceAllSteps();
    TReplaceAllSteps(const TReplaceAllSteps&) = delete;
    TReplaceAllSteps& operator=(const TReplaceAllSteps&) = delete;

    // Replaces the occurrences that begin before the offset until; true
    // once the whole text is done.
    bool StepTo(size_t until);
    // Bytes of the text gone through.
    size_t Passed() const;
    int32_t Count() const;
    // The occurrences replaced, in order.
    const std::vector<TReplaced>& Hits() const;
    // The new text once done; empty when nothing was replaced.
    std::string& Result();

private:
    struct TState;
    std::unique_ptr<TState> F;
};

} // namespace sd
