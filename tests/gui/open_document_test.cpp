// OpenDocument hands addresses to the desktop as they are and paths as file addresses, so
// no character of a path is taken for a part of an address.
#include <gtest/gtest.h>

#include <QDir>
#include <string>
#include <vector>

#include "platform/desktop/open_document.h"
#include "platform/message_box.h"
#include "tests/gui/support/opened_urls.h"

namespace {

struct OpenCase {
  const char* name;
  std::string target;
  QUrl opened;
};

void PrintTo(const OpenCase& Case, std::ostream* Out) {
  *Out << Case.name;
}

class OpenDocumentCases : public testing::TestWithParam<OpenCase> {};

TEST_P(OpenDocumentCases, OpensTheMatchingAddress) {
  OpenedUrls opened;
  OpenDocument(GetParam().target);
  ASSERT_EQ(opened.urls().size(), 1);
  EXPECT_EQ(opened.urls()[0], GetParam().opened);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, OpenDocumentCases,
    testing::Values(
        OpenCase{"WebAddress", "https://velora.example.org/news?page=2#top",
                 QUrl("https://velora.example.org/news?page=2#top")},
        OpenCase{"MailAddress", "mailto:help@velora.example.org",
                 QUrl("mailto:help@velora.example.org")},
        OpenCase{"HelpFileBesideTheProgram", "/opt/velora/velora~1.hlp",
                 QUrl::fromLocalFile("/opt/velora/velora~1.hlp")},
        // '#', '?', '%' and ':' are a file name's own characters, not address parts.
        OpenCase{"PathWithAddressCharacters", "/tmp/a #1?%20:b.txt",
                 QUrl::fromLocalFile("/tmp/a #1?%20:b.txt")},
        OpenCase{"RelativePath", "notes/read me.txt",
                 QUrl::fromLocalFile(QDir::current().absoluteFilePath("notes/read me.txt"))}),
    [](const testing::TestParamInfo<OpenCase>& Case) { return std::string(Case.param.name); });

// Without anything to open it with (the offscreen platform has no opener, as a desktop without
// xdg-utils has none), the user is told what was not opened and what to install.
TEST(OpenDocument, ADesktopThatCannotOpenIsToldOfAndXdgUtilsNamed) {
  std::vector<std::string> messages;
  SetMessageHandler([&messages](const std::string& text) { messages.push_back(text); });
  OpenDocument("/opt/velora/velora~1.hlp");
  SetMessageHandler({});
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("could not open /opt/velora/velora~1.hlp:"), std::string::npos)
      << messages[0];
  EXPECT_NE(messages[0].find("xdg-utils"), std::string::npos) << messages[0];
}

TEST(OpenDocument, NothingForAnEmptyTarget) {
  OpenedUrls opened;
  OpenDocument("");
  EXPECT_TRUE(opened.urls().isEmpty());
}

}  // namespace
