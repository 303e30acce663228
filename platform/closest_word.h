// "Did you mean ...?": the known word closest to one that was not understood, for the
// messages every program prints about an unknown command, option or label.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The known word nearest to `typed`, or nothing when none is near enough to be what the
// user meant. Letter case is ignored. A word of which `typed` is the start (and no other
// word is) is taken; otherwise the one with the fewest edits (a letter added, dropped,
// changed, or two neighbours swapped), if they are at most a third of the typed word's
// letters (at least one) and fewer than all of them. Leading "-" and "/" do not count
// as letters, so "/q" is near to no one-letter switch. Ties go to the earlier word.
std::optional<std::string> closest_word(std::string_view typed,
                                        const std::vector<std::string>& known);

// "; did you mean WORD?" with the closest word, or "" when there is none.
std::string did_you_mean(std::string_view typed, const std::vector<std::string>& known);

}  // namespace platform
