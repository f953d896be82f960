/*
 * Checks a monograph's text line by line against what the screen can show, and turns drug numbers
 * into names and file paths. DrugName needs a number from 1 to the catalogue's size, so
 * DrugNumber's 0 must be stopped before it gets there.
 */
#include "drugs/monograph_file.h"

#include "core/printing/text_lines.h"
#include "drugs/catalogue.h"

namespace drugs {

std::vector<std::string> MonographFaults(std::string_view text) {
  std::vector<std::string> faults;
  if (text.empty()) {
    faults.push_back("it holds nothing");
    return faults;
  }
  int number = 0;
  for (const std::string_view line : dosing::TextLines(text)) {
    ++number;
    const std::string where = "line " + std::to_string(number) + ": ";
    for (size_t i = 0; i < line.size(); ++i) {
      const auto c = static_cast<unsigned char>(line[i]);
      if (c < 0x20 || c > 0x7e) {
        faults.push_back(where + "character " + std::to_string(i + 1) + " is not printable (code " +
                         std::to_string(c) + ")");
        // One bad character is enough for a line, but its length is still checked below, so a line
        // can give two faults.
        break;
      }
    }
    if (line.size() > static_cast<size_t>(kMonographWidth)) {
      faults.push_back(where + std::to_string(line.size()) + " characters; at most " +
                       std::to_string(kMonographWidth) + " fit on the screen");
    }
  }
  if (number > kMonographLines) {
    faults.push_back(std::to_string(number) + " lines; at most " + std::to_string(kMonographLines) +
                     " are shown above the clearances");
  }
  return faults;
}

int DrugNumber(std::string_view text) {
  // Eight digits come to 99999999 at most, which fits an int, so std::stoi cannot throw.
  if (text.empty() || text.size() > 8 || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return 0;
  }
  const int number = std::stoi(std::string(text));
  return number >= 1 && number <= static_cast<int>(Catalogue().size()) ? number : 0;
}

std::string_view DrugName(int number) {
  const std::string_view text = Catalogue()[static_cast<size_t>(number) - 1].text;
  // Without a dot, npos + 1 wraps to 0 and the search starts at the beginning.
  const size_t name = text.find_first_not_of(' ', text.find('.') + 1);
  return text.substr(name);
}

std::filesystem::path MonographPath(const std::filesystem::path& folder, int number) {
  return folder / (std::to_string(number) + ".txt");
}

}  // namespace drugs
