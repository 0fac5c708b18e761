#include "platform/registry/reg_file.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using platform::reg::FormatRegFile;
using platform::reg::ParseRegFile;
using platform::reg::TRegKeyNode;

bool SameTree(const TRegKeyNode& a, const TRegKeyNode& b) {
  if (a.Name != b.Name || a.Values.size() != b.Values.size() ||
      a.SubKeys.size() != b.SubKeys.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.Values.size(); ++i) {
    const auto& x = a.Values[i];
    const auto& y = b.Values[i];
    if (x.Name != y.Name || x.Type != y.Type || x.Data != y.Data) return false;
  }
  for (std::size_t i = 0; i < a.SubKeys.size(); ++i) {
    if (!SameTree(a.SubKeys[i], b.SubKeys[i])) return false;
  }
  return true;
}

// Builds trees of every byte value in names and data, from a fixed seed.
class TreeMaker {
 public:
  explicit TreeMaker(unsigned seed) : random_(seed) {}

  TRegKeyNode Tree(int depth) {
    TRegKeyNode key;
    for (int i = Below(4); i > 0; --i) {
      const auto type = static_cast<platform::TRegDataType>(1 + Below(4));
      const std::string data = type == platform::rdInteger ? Bytes(4, 4) : Bytes(0, 12);
      // Names differ by their first byte, so no two match without regard to case.
      key.Values.push_back({std::to_string(i) + Bytes(0, 8), type, data});
    }
    for (int i = depth > 0 ? Below(3) : 0; i > 0; --i) {
      key.SubKeys.push_back(Tree(depth - 1));
      // Any byte, the path separator '\\' among them, for a file can spell it as %5c.
      key.SubKeys.back().Name = std::to_string(i) + Bytes(0, 8);
    }
    return key;
  }

 private:
  int Below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

  std::string Bytes(int least, int most) {
    std::string bytes;
    for (int n = least + Below(most - least + 1); n > 0; --n) {
      bytes += static_cast<char>(Below(256));
    }
    return bytes;
  }

  std::mt19937 random_;
};

TEST(RegFileTest, AnyTreeReadsBackUnchanged) {
  TreeMaker maker(20240611);
  for (int round = 0; round < 300; ++round) {
    const TRegKeyNode tree = maker.Tree(3);
    const std::string text = FormatRegFile(tree, "test");
    TRegKeyNode read;
    const auto fault = ParseRegFile(text, read);
    ASSERT_FALSE(fault) << "line " << fault->Line << ": " << fault->Reason << "\n" << text;
    ASSERT_TRUE(SameTree(tree, read)) << text;
  }
}

TEST(RegFileTest, DamagedFilesAreRefusedOrReadConsistently) {
  TreeMaker maker(7);
  std::mt19937 random(11);
  for (int round = 0; round < 2000; ++round) {
    std::string text = FormatRegFile(maker.Tree(2), "test");
    for (int cut = 0; cut < 3 && !text.empty(); ++cut) {
      text[random() % text.size()] = static_cast<char>(random() % 256);
    }
    TRegKeyNode read;
    if (ParseRegFile(text, read)) continue;
    // Whatever was accepted is a tree that survives its own file.
    TRegKeyNode again;
    ASSERT_FALSE(ParseRegFile(FormatRegFile(read, "test"), again));
    ASSERT_TRUE(SameTree(read, again));
  }
}

}  // namespace
