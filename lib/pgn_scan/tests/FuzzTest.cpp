// Random bytes and damaged PGN, a fixed number of files: the scan never
// crashes, hangs or reads outside the file (the sanitizer build watches), and
// still agrees with the plain model.

#include "lib/pgn_scan/ScanLimits.h"
#include "lib/pgn_scan/tests/Mutations.h"
#include "lib/pgn_scan/tests/PlainModel.h"
#include "lib/pgn_scan/tests/ScanCollect.h"

#include <gtest/gtest.h>

namespace {

// Bytes that steer the scan's states, often.
std::string randomBytes(std::mt19937& random, std::size_t size)
{
    static const std::string kSteering = "[]\"{};%\\\n\r\n \tEvent White ";
    std::string bytes;
    std::uniform_int_distribution<int> kind(0, 9), any(0, 255);
    for (std::size_t i = 0; i < size; ++i) {
        const int k = kind(random);
        if (k < 6)
            bytes += kSteering[static_cast<std::size_t>(any(random)) % kSteering.size()];
        else
            bytes += static_cast<char>(any(random));
        if (bytes.back() == '\0')
            bytes.back() = ' ';  // NUL bytes come in on purpose below
    }
    return bytes;
}

// Flips, inserts and cuts bytes of a PGN text.
std::string damaged(std::string text, std::mt19937& random)
{
    std::uniform_int_distribution<int> any(0, 255);
    const int changes = 1 + any(random) % 20;
    for (int i = 0; i < changes && !text.empty(); ++i) {
        const std::size_t at = static_cast<std::size_t>(any(random)) * 7919 % text.size();
        switch (any(random) % 4) {
        case 0:
            text[at] = static_cast<char>(any(random));
            break;
        case 1:
            text.insert(at, randomBytes(random, 1 + static_cast<std::size_t>(any(random)) % 40));
            break;
        case 2:
            text.erase(at, static_cast<std::size_t>(any(random)) % 200);
            break;
        case 3:
            text.insert(at, 1, '\0');
            break;  // past the first 64 KiB a NUL is text
        }
    }
    return text;
}

TEST(Fuzz, RandomAndDamagedFilesAgreeWithTheModel)
{
    TempFolder folder;
    std::mt19937 random(1234567);
    std::vector<std::string> games;
    for (const std::string& file : testkit::sourceFiles()) {
        const std::vector<std::string> some = mutate::gameTexts(readWholeFile(file));
        games.insert(games.end(), some.begin(), some.begin() + std::min<std::size_t>(some.size(), 10));
    }
    const std::pair<std::size_t, std::size_t> limits[] = {{1 << 22, 1 << 20}, {5, 50}, {64, 9}};
    for (int i = 0; i < 300; ++i) {
        std::string bytes = i % 2 == 0 ? randomBytes(random, static_cast<std::size_t>(random() % 3000))
                                       : damaged(mutate::mutatedFile(games, random), random);
        if (i % 5 == 1) {  // NUL bytes after a long enough start of text
            std::string start;
            while (start.size() < (64 << 10))
                start += games[start.size() % games.size()] + "\n";
            bytes = start + bytes;
        }
        const std::string path = folder.write("fuzz.pgn", bytes);
        const bool looksBinary = bytes.find('\0') < (64 << 10);
        const auto& [readBytes, maxLine] = limits[i % 3];
        const model::File file = model::readFile(bytes, maxLine);
        const pgn_scan::Query query = i % 4 == 0 ? pgn_scan::Query{} : mutate::randomQuery(file.games, random);
        std::vector<pgn_scan::GameRecord> scanned;
        const pgn_scan::ScanResult result = pgn_scan::scanFileWithLimits(
            path, query, [&scanned](const pgn_scan::GameRecord& r) { scanned.push_back(r); }, {}, readBytes, maxLine);
        if (looksBinary) {
            EXPECT_NE(result.error, "") << i;
            continue;
        }
        ASSERT_EQ(result.error, "") << i;
        // Small blocks may see a file's first letters before the model sees
        // all of them; the encoding rule is tested on whole files.
        if (readBytes < bytes.size() && result.encoding == pgn_scan::Encoding::Utf8)
            for (pgn_scan::GameRecord& r : scanned)
                r = pgn_scan::GameRecord{r.offset, r.length, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, false, {}};
        const std::vector<pgn_scan::GameRecord> expected = model::findGames(file, query);
        ASSERT_EQ(scanned.size(), expected.size()) << "file " << i;
        for (std::size_t g = 0; g < scanned.size(); ++g) {
            EXPECT_EQ(scanned[g].offset, expected[g].offset) << "file " << i;
            EXPECT_EQ(scanned[g].length, expected[g].length) << "file " << i;
            EXPECT_LE(scanned[g].offset + scanned[g].length, bytes.size());
        }
        EXPECT_EQ(result.gamesSeen, file.games.size()) << "file " << i;
        if (HasFailure())
            break;
    }
}

}  // namespace
