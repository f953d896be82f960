#pragma once
// A drug's monograph as the pharmacy writes it: the file N.txt of the monograph folder, N the drug's
// catalogue number. MONOVIEW.BAT shows it above the clearances, from row 1 to row 18, so a file holds
// at most 18 lines of at most 80 printable characters (an 80-character line fills its row).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace drugs {

inline constexpr int kMonographLines = 18;
inline constexpr int kMonographWidth = 80;

// Every fault of a monograph's text, one line each, in the order of its lines ("line 3: 85
// characters; at most 80 fit on the screen"); none when it can be shown and printed as it stands.
// Printable is ASCII from blank to '~'; a line may end in CR LF.
std::vector<std::string> MonographFaults(std::string_view text);

// The drug number a text names, exactly digits for 1 to 86 (leading zeros allowed), or 0.
int DrugNumber(std::string_view text);

// The drug's catalogue name without its number: "ASPIRIN" for 3.
std::string_view DrugName(int number);

// The monograph's file of a drug in the folder.
std::filesystem::path MonographPath(const std::filesystem::path& folder, int number);

}  // namespace drugs
