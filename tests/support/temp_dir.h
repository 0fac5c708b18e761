// Temporary folders and environment variables for tests; each undoes itself when it goes.
#pragma once

#include <optional>
#include <string>

// A fresh empty folder under $TMPDIR (or /tmp), removed with all it holds at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + name.
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Sets an environment variable (unsets it for nothing) and restores the old state at the end.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::optional<std::string>& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// A fresh empty folder as XDG_CONFIG_HOME, for code that keeps its files there.
class TempConfigHome {
 public:
  TempConfigHome() : env_("XDG_CONFIG_HOME", dir_.path()) {}

  const std::string& path() const { return dir_.path(); }
  std::string file(const std::string& name) const { return dir_.file(name); }

 private:
  TempDir dir_;
  ScopedEnv env_;
};
