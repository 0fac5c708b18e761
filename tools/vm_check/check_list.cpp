/*
 * Turns each check into one line on standard output and counts the failures. Both ExpectEqual
 * overloads only build the detail text and go through Expect, so failures_ changes in a single
 * place.
 */
#include "tools/vm_check/check_list.h"

#include <cstdio>

bool CheckList::Expect(bool ok, const std::string& what, const std::string& detail) {
  if (ok) {
    std::printf("PASS: %s%s\n", scope_.c_str(), what.c_str());
  } else {
    ++failures_;
    std::printf("FAIL: %s%s (%s)\n", scope_.c_str(), what.c_str(), detail.c_str());
  }
  // Unflushed output to a pipe would be lost if a later check crashed.
  std::fflush(stdout);
  return ok;
}

bool CheckList::ExpectEqual(long long actual, long long expected, const std::string& what) {
  return Expect(actual == expected, what,
                "got " + std::to_string(actual) + ", expected " + std::to_string(expected));
}

bool CheckList::ExpectEqual(const std::string& actual, const std::string& expected,
                            const std::string& what) {
  return Expect(actual == expected, what, "got \"" + actual + "\", expected \"" + expected + "\"");
}

void CheckList::Note(const std::string& text) {
  std::printf("INFO: %s%s\n", scope_.c_str(), text.c_str());
  std::fflush(stdout);
}
