// The About window sends the user to "the file ReadMe.txt": the ready-to-run
// tree holds it beside each program, as plain text with CR LF line ends.
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

TEST(ReadMe, LiesBesideEachProgramAsPlainTextWithCrLf)
{
    for (const char* program : {"Tarnel", "Lisvor"}) {
        SCOPED_TRACE(program);
        std::ifstream file(std::string(TARNEL_TREE_DIR) + "/" + program + "/ReadMe.txt", std::ios::binary);
        ASSERT_TRUE(file.is_open());
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(text.empty());
        for (std::size_t i = 0; i < text.size(); ++i) {
            const unsigned char c = text[i];
            ASSERT_TRUE(c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7f)) << "byte " << i;
            if (c == '\n') {
                ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "a line end without CR at byte " << i;
            }
            if (c == '\r') {
                ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "a lone CR at byte " << i;
            }
        }
        // What it is there to tell: the programs, the board program first, the
        // database builder, the settings files.
        for (const char* topic : {"Tarnel", "Lisvor", "./board", "tarnel-book", "pamet.pam"})
            EXPECT_NE(text.find(topic), std::string::npos) << topic;
    }
}
