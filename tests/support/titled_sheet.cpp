/*
 * Copies the sheet line by line and slips the extra text in on the way. That text goes in
 * unchanged, so it must bring its own newlines.
 */
#include "tests/support/titled_sheet.h"

#include "tests/support/file_text.h"

std::string WriteTitledSheet(const TestDiscImage& image, const std::string& discLines,
                             const std::vector<std::string>& trackLines) {
  const std::string plain = ReadFileText(image.cuePath());
  std::string sheet = discLines;
  std::size_t track = 0;
  std::size_t start = 0;
  for (std::size_t end; (end = plain.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = plain.substr(start, end - start + 1);
    sheet += line;
    // TRACK lines beyond the end of trackLines are copied without an addition.
    if (line.find("TRACK ") != std::string::npos && track < trackLines.size())
      sheet += trackLines[track++];
  }
  return image.WriteFile("titled.cue", sheet);
}
