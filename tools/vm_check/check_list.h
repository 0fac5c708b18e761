// The outcome of one run of velora-vm-check: a PASS or FAIL line per check, INFO lines for
// what was seen, and the exit status.
#pragma once

#include <string>

class CheckList {
 public:
  // Prints "PASS: <what>" or "FAIL: <what> (<detail>)"; returns ok.
  bool Expect(bool ok, const std::string& what, const std::string& detail = {});
  bool ExpectEqual(long long actual, long long expected, const std::string& what);
  bool ExpectEqual(const std::string& actual, const std::string& expected, const std::string& what);
  // Prints "INFO: <text>".
  void Note(const std::string& text);
  // A label put in front of every line from now on, such as the device node a pass uses.
  void SetScope(const std::string& scope) { scope_ = scope.empty() ? "" : "[" + scope + "] "; }
  // 0 when every check passed, else 1.
  int ExitStatus() const { return failures_ == 0 ? 0 : 1; }

 private:
  int failures_ = 0;
  std::string scope_;
};
