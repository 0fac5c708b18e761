/*
 * Turns a registry tree into its text form and back. Writing walks the tree depth first, each
 * key's values before its subkeys, because a value line belongs to the key line last seen. Reading
 * goes line by line and hands value lines to a TCursor, which remembers the first fault so that
 * several steps can run before one check. Parsing stops at the first faulty line, and what earlier
 * lines added stays in the tree.
 */
#include "platform/registry/reg_file.h"
#include "platform/parse_number.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string_view>
#include <utility>

namespace platform::reg {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Used in both directions, by TypeName for writing and TypeNamed for reading, so a type added here
// is known to both.
constexpr std::array<std::pair<TRegDataType, std::string_view>, 4> kTypeNames{{
    {rdString, "sz"},
    {rdExpandString, "expand_sz"},
    {rdInteger, "dword"},
    {rdBinary, "binary"},
}};

// Bytes from 0x80 up do not count as control characters, which lets UTF-8 text through unescaped.
bool IsControl(unsigned char c) {
  return c < 0x20 || c == 0x7F;
}

std::string HexByte(unsigned char c) {
  return {kHexDigits[c >> 4], kHexDigits[c & 0x0F]};
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The byte written as two hex digits at `pos`, or -1.
int HexByteAt(std::string_view text, std::size_t pos) {
  // Both digits must lie inside the text; a position at or past the end also gives -1.
  if (pos + 1 >= text.size()) return -1;
  const int high = HexValue(text[pos]);
  const int low = HexValue(text[pos + 1]);
  return high < 0 || low < 0 ? -1 : high * 16 + low;
}

std::string QuoteText(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += {'\\', c};
    } else if (c == '\n') {
      quoted += "\\n";
    } else if (c == '\r') {
      quoted += "\\r";
    } else if (c == '\t') {
      quoted += "\\t";
    } else if (IsControl(byte)) {
      // Two digits are written and Escape reads exactly two, so a hex letter that follows stays
      // text: byte 1 and then "a" become \x01a and read back the same.
      quoted += "\\x" + HexByte(byte);
    } else {
      quoted += c;
    }
  }
  return quoted + '"';
}

std::string EscapeKeyName(const std::string& name) {
  std::string escaped;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // A backslash inside a name would read back as the path's separator.
    const bool plain = c != '%' && c != '\\' && !IsControl(byte);
    // '%' itself becomes %25, so a name that holds "%41" does not read back as "A".
    escaped += plain ? std::string(1, c) : "%" + HexByte(byte);
  }
  return escaped;
}

std::string FormatData(const TRegValue& value) {
  switch (value.Type) {
    case rdString:
    case rdExpandString: return QuoteText(value.Data);
    case rdInteger: return std::to_string(DwordOf(value.Data));
    // Takes rdBinary and any type without a case above; TypeName falls back to "binary" in the
    // same way, so the label fits the hex digits.
    default: {
      std::string hex;
      for (const char c : value.Data)
        hex += HexByte(static_cast<unsigned char>(c));
      return hex;
    }
  }
}

std::string_view TypeName(TRegDataType type) {
  for (const auto& [known, name] : kTypeNames) {
    if (known == type) return name;
  }
  return "binary";
}

void FormatKey(const TRegKeyNode& key, const std::string& path, bool isRoot, std::string& out) {
  // The root needs a "[]" line only to introduce its values. Other keys get a line even when they
  // are empty, or they would be lost on reading back.
  if (!isRoot || !key.Values.empty()) {
    out += "\n[" + path + "]\n";
    for (const auto& value : key.Values) {
      out += QuoteText(value.Name) + " = " + std::string(TypeName(value.Type)) + ":" +
             FormatData(value) + "\n";
    }
  }
  for (const auto& sub : key.SubKeys) {
    // Names are escaped one by one before they are joined, so the separators stay bare: a key
    // "a\b" under "velora" gives velora\a%5cb.
    FormatKey(sub, (isRoot ? "" : path + "\\") + EscapeKeyName(sub.Name), false, out);
  }
}

// Reads the parts of one value line; after the first fault it reads nothing more.
class TCursor {
 public:
  explicit TCursor(std::string_view text) : text_(text) {}

  // Gives the unescaped text between two quotes. Text returned after a fault may be cut short, so
  // callers must look at Fault() before using it.
  std::string Quoted() {
    SkipBlanks();
    if (!Expect('"')) return {};
    std::string text;
    // The fault test ends the loop after a bad escape. A missing closing quote ends it at the end
    // of the line, and the Expect below reports it.
    while (fault_.empty() && pos_ < text_.size() && text_[pos_] != '"') {
      text += text_[pos_] == '\\' ? Escape() : text_[pos_++];
    }
    Expect('"');
    return text;
  }

  // An empty word is no fault here; ParseValueLine rejects it when it looks up the type.
  std::string Word() {
    SkipBlanks();
    const auto start = pos_;
    while (pos_ < text_.size() &&
           (std::isalpha(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_')) {
      ++pos_;
    }
    return std::string(text_.substr(start, pos_ - start));
  }

  bool Expect(char c) {
    SkipBlanks();
    // After a fault the cursor stays put, and the first reason is the one reported.
    if (!fault_.empty()) return false;
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    Fail(std::string("expected '") + c + "'");
    return false;
  }

  std::string_view Rest() {
    SkipBlanks();
    const auto rest = text_.substr(pos_);
    pos_ = text_.size();
    return rest;
  }

  void ExpectEnd() {
    SkipBlanks();
    if (pos_ < text_.size()) Fail("unexpected text after the value");
  }

  void Fail(const std::string& reason) {
    if (fault_.empty()) fault_ = reason;
  }
  const std::string& Fault() const { return fault_; }

 private:
  void SkipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t'))
      ++pos_;
  }

  // Stops at the end of the text, since substr in Rest would throw for a position beyond it.
  void Advance(std::size_t count) { pos_ = std::min(pos_ + count, text_.size()); }

  // Reads the escape at the backslash under the cursor.
  char Escape() {
    // A backslash as the last character gives '\0', which matches no case and ends as a bad
    // escape.
    const char kind = pos_ + 1 < text_.size() ? text_[pos_ + 1] : '\0';
    Advance(2);
    switch (kind) {
      case '"':
      case '\\': return kind;
      case 'n': return '\n';
      case 'r': return '\r';
      case 't': return '\t';
      case 'x': {
        // The cursor is already past the "\x", so the two digits start at pos_.
        const int byte = HexByteAt(text_, pos_);
        Advance(2);
        if (byte >= 0) return static_cast<char>(byte);
        break;
      }
    }
    Fail("bad escape in quoted text");
    return '\0';
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::string fault_;
};

std::optional<std::string> DecodeDword(std::string_view digits) {
  const std::optional<uint32_t> number = ParseNumber<uint32_t>(digits);
  if (!number) return {};
  return DwordBytes(*number);
}

// Empty input is valid and gives empty data, which is how FormatData writes an empty binary value.
// An odd digit count or any other character, blanks included, is refused.
std::optional<std::string> DecodeHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return {};
  std::string bytes;
  for (std::size_t pos = 0; pos < hex.size(); pos += 2) {
    const int byte = HexByteAt(hex, pos);
    if (byte < 0) return {};
    bytes += static_cast<char>(byte);
  }
  return bytes;
}

std::optional<TRegDataType> TypeNamed(const std::string& name) {
  for (const auto& [type, known] : kTypeNames) {
    if (known == name) return type;
  }
  return {};
}

// Bad number or hex data comes back as an empty optional, while faults in quoted text are left in
// the cursor; the caller has to check both.
std::optional<std::string> ReadData(TRegDataType type, TCursor& cursor) {
  if (type == rdInteger) return DecodeDword(cursor.Rest());
  if (type == rdBinary) return DecodeHex(cursor.Rest());
  std::string text = cursor.Quoted();
  cursor.ExpectEnd();
  return text;
}

// Reads `"name" = type:data` into `key`; the fault, or an empty text.
std::string ParseValueLine(std::string_view line, TRegKeyNode& key) {
  TCursor cursor(line);
  const std::string name = cursor.Quoted();
  cursor.Expect('=');
  const std::string typeName = cursor.Word();
  cursor.Expect(':');
  // One check covers the name, '=' and ':', since a fault in any of them is kept.
  if (!cursor.Fault().empty()) return cursor.Fault();
  const auto type = TypeNamed(typeName);
  if (!type) return "unknown type '" + typeName + "'";
  const auto data = ReadData(*type, cursor);
  if (!cursor.Fault().empty()) return cursor.Fault();
  if (!data) return "bad " + typeName + " data";
  // Reached only when the whole line is good, so a faulty line leaves the key unchanged. A
  // repeated name replaces the earlier value.
  SetValue(key, name, *type, *data);
  return {};
}

// Works on one name, already cut from its path: decoding first would turn %5c into a backslash
// that splits the name.
std::optional<std::string> DecodeKeyName(std::string_view escaped) {
  std::string name;
  for (std::size_t pos = 0; pos < escaped.size(); ++pos) {
    if (escaped[pos] != '%') {
      name += escaped[pos];
      continue;
    }
    const int byte = HexByteAt(escaped, pos + 1);
    if (byte < 0) return {};
    name += static_cast<char>(byte);
    // Skips the two digits; the loop's own step moves past the '%'.
    pos += 2;
  }
  return name;
}

// Reads `[path]`, creating the key and making it the one values go to.
std::string ParseKeyLine(std::string_view line, TRegKeyNode& root, TRegKeyNode*& key) {
  // Also refuses a lone "[", so the length below cannot go under zero.
  if (line.back() != ']') return "a key line must end with ']'";
  const std::string_view inner = line.substr(1, line.size() - 2);
  TKeyPath path;
  // An empty path skips the loop and means the root. Otherwise "<=" gives a trailing backslash one
  // more round, where the empty name is refused.
  for (std::size_t start = 0; !inner.empty() && start <= inner.size();) {
    auto end = inner.find('\\', start);
    if (end == std::string_view::npos) end = inner.size();
    const auto name = DecodeKeyName(inner.substr(start, end - start));
    if (!name) return "bad % escape in key path";
    if (name->empty()) return "empty key name in key path";
    path.push_back(*name);
    start = end + 1;
  }
  // Creating a key can move its siblings in memory, so an earlier pointer may be stale; it is set
  // anew at each key line, and value lines between them add no keys.
  key = &CreateKey(root, path);
  return {};
}

// Dropping '\r' lets files with CRLF line ends parse.
std::string_view TrimLine(std::string_view line) {
  constexpr std::string_view kBlanks = " \t\r";
  const auto first = line.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

std::string FormatRegFile(const TRegKeyNode& root, const std::string& title) {
  std::string out = "; " + title + "\n";
  FormatKey(root, "", true, out);
  return out;
}

std::optional<TRegFileError> ParseRegFile(const std::string& text, TRegKeyNode& root) {
  TRegKeyNode* key = nullptr;
  int lineNumber = 0;
  for (std::size_t start = 0; start < text.size();) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const auto line = TrimLine(std::string_view(text).substr(start, end - start));
    start = end + 1;
    // Counted before blank and comment lines are skipped, so the number in an error matches the
    // one an editor shows.
    ++lineNumber;
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    std::string fault;
    if (line[0] == '[') {
      fault = ParseKeyLine(line, root, key);
    } else if (key == nullptr) {
      fault = "a value before the first [key] line";
    } else {
      fault = ParseValueLine(line, *key);
    }
    if (!fault.empty()) return TRegFileError{lineNumber, fault};
  }
  return std::nullopt;
}

}  // namespace platform::reg
