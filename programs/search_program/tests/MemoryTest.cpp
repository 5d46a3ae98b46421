/*
 * Tests the games memory: saving a found game under a name, renaming, deleting, the sorted list in
 * Combo1, the memory window, and how the memory and the chosen entry come back from the settings
 * file in the next run. Each fixture starts with three games, each with its own White value, all
 * found, and an empty memory.
 */
#include "programs/search_program/tests/TarnelFixture.h"

#include "programs/search_program/TarnelInfo.h"
#include "qt/shared_ui/frmAbout.h"

#include <QTest>

// A Tarnel program with three found games and an empty games memory.
class MemoryTest : public TarnelFixture {
protected:
    void SetUp() override
    {
        TarnelFixture::SetUp();
        games = {game("Anand"), game("Carlsen"), game("Kasparov")};
        writeDatabase(games[0] + games[1] + games[2]);
        ASSERT_TRUE(start());
        // An empty White value finds all three games.
        searchWhite(QString(), true);
        ASSERT_EQ(window->found.FoundCount, 3);
        // start() has already loaded the memory window.
        memoryWindow = window->memoryWindow();
        ASSERT_TRUE(memoryWindow);
        dialogs.clear();
    }

    // Byte offset of a game in the database: the sizes of the games before it, so offsetOf(2) is
    // the first two games' sizes together. FoundOffsets and MemoryOffsets are compared against it.
    int offsetOf(int game) const
    {
        int offset = 0;
        for (int i = 0; i < game; ++i)
            offset += games[i].size();
        return offset;
    }

    // Finds all games again, chooses game n and saves it under this name.
    void save(int n, const QString& name)
    {
        // Searching again first makes all three games found, so n counts through the whole
        // database.
        searchWhite(QString(), true);
        // Written as the window writes it, " 2" for 2.
        window->txtPosledniNalez->setText(formatCount(n));
        memoryWindow->txtJmeno->setText(name);
        memoryWindow->comUloz->click();
    }

    QStringList listItems() const
    {
        QStringList items;
        for (int i = 0; i < window->Combo1->count(); ++i)
            items << window->Combo1->itemText(i);
        return items;
    }

    std::array<QByteArray, 3> games;
    frmPamet* memoryWindow = nullptr;
};

TEST_F(MemoryTest, SaveAddsTheGameChosenAndSortedAsTheSingleFound)
{
    const int resetsBefore = resets();
    // Saving "zeta" then "Alpha" puts Alpha first, chooses it and makes its game the single found
    // one: count 1, box "1", FoundOffsets[1] at the third game.
    save(2, QStringLiteral("zeta"));
    save(3, QStringLiteral("Alpha"));
    EXPECT_TRUE(dialogs.messages().isEmpty());  // the second search asked about "zeta" only
    EXPECT_EQ(listItems(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("zeta")}));
    EXPECT_EQ(window->Combo1->currentText(), QStringLiteral("Alpha"));
    EXPECT_EQ(window->txtPosledniNalez->text(), QStringLiteral("1"));
    EXPECT_EQ(window->found.FoundCount, 1);
    EXPECT_EQ(window->found.FoundOffsets[1], offsetOf(2));
    EXPECT_EQ(memoryWindow->PamCislo, 1);
    EXPECT_FALSE(memoryWindow->TxtJmenoZmeneno);
    EXPECT_TRUE(memoryWindow->comVymaz->isEnabled());
    EXPECT_EQ(resets(), resetsBefore + 4);  // New after each search and each choice
}

TEST_F(MemoryTest, SaveRefusesInOrder)
{
    save(1, QStringLiteral("First"));
    searchWhite(QString(), true);
    dialogs.clear();

    // Each case passes the checks listed above it: no valid game (text 158) comes before an empty
    // name (174), which comes before a taken name (176); game 1, already stored as "First", under
    // a new name gives texts 177 and 178 around "First".
    const struct {
        int n;
        const char* name;
        QStringList expected;
    } cases[] = {
        {0, "New name", {LoadText(158)}},
        {1, "", {LoadText(174)}},
        {1, "First", {LoadText(176)}},
        {1, "Second", {LoadText(177) + "First" + LoadText(178)}},
    };
    for (const auto& c : cases) {
        dialogs.clear();
        window->txtPosledniNalez->setText(formatCount(c.n));
        memoryWindow->txtJmeno->setText(QString::fromUtf8(c.name));
        memoryWindow->comUloz->click();
        EXPECT_EQ(dialogs.messages(), c.expected) << c.name;
    }
    // Right after a choice, without editing the name: the warning, then the refusal.
    window->Combo1->setCurrentIndex(0);
    emit window->Combo1->activated(0);
    dialogs.clear();
    memoryWindow->comUloz->click();
    EXPECT_EQ(dialogs.messages(), (QStringList{LoadText(175), LoadText(176)}));
    // MemoryLast() is still 0: the refused save added nothing.
    EXPECT_EQ(window->memory.MemoryLast(), 0);
}

TEST_F(MemoryTest, RenameAndDelete)
{
    save(1, QStringLiteral("b"));
    save(2, QStringLiteral("c"));
    save(3, QStringLiteral("a"));
    dialogs.clear();

    // Rename "a" (chosen) to its own name, to another's, to nothing; then to "d".
    for (const auto& [name, text] : {std::pair{"a", 173}, std::pair{"b", 173}, std::pair{"", 172}}) {
        dialogs.clear();
        memoryWindow->txtJmeno->setText(QString::fromUtf8(name));
        memoryWindow->comPrejmenuj->click();
        // Its own name and another entry's name both give text 173; an empty name gives 172.
        EXPECT_EQ(dialogs.messages(), QStringList{LoadText(text)}) << name;
    }
    memoryWindow->txtJmeno->setText(QStringLiteral("d"));
    memoryWindow->comPrejmenuj->click();
    // Renaming re-sorts the list and keeps the choice, while MemoryNames keeps save order, so "d"
    // replaces "a" at index 2.
    EXPECT_EQ(listItems(), (QStringList{"b", "c", "d"}));
    EXPECT_EQ(window->Combo1->currentText(), QStringLiteral("d"));
    EXPECT_EQ(window->memory.MemoryNames[2], QStringLiteral("d"));

    // Delete after typing: refused; after a choice it works and the first item is chosen.
    dialogs.clear();
    memoryWindow->txtJmeno->setText(QStringLiteral("typed"));
    memoryWindow->comVymaz->click();
    EXPECT_EQ(dialogs.messages(), QStringList{LoadText(181)});
    window->Combo1->setCurrentIndex(1);
    emit window->Combo1->activated(1);
    memoryWindow->comVymaz->click();
    EXPECT_EQ(listItems(), (QStringList{"b", "d"}));
    EXPECT_EQ(window->Combo1->currentText(), QStringLiteral("b"));
    // Deleting "c" chooses the first item, "b", whose game, the first, becomes the found one; the
    // deleted entry's slot, index 1 in save order, reads -1.
    EXPECT_EQ(window->found.FoundOffsets[1], offsetOf(0));
    EXPECT_EQ(window->memory.MemoryOffsets[1], -1);

    // A deleted entry's name stays taken in this run.
    dialogs.clear();
    save(2, QStringLiteral("c"));
    EXPECT_EQ(dialogs.messages(), QStringList{LoadText(176)});

    // Deleting the last entries leaves an empty list; then Delete and Rename say so.
    for (int i = 0; i < 2; ++i) {
        window->Combo1->setCurrentIndex(0);
        emit window->Combo1->activated(0);
        memoryWindow->comVymaz->click();
    }
    EXPECT_EQ(window->Combo1->count(), 0);
    dialogs.clear();
    memoryWindow->comVymaz->click();
    // With the list empty, Delete gives text 180 and clears the name box, and Rename gives text
    // 170.
    EXPECT_EQ(dialogs.messages(), QStringList{LoadText(180)});
    EXPECT_TRUE(memoryWindow->txtJmeno->text().isEmpty());
    dialogs.clear();
    memoryWindow->comPrejmenuj->click();
    EXPECT_EQ(dialogs.messages(), QStringList{LoadText(170)});
}

TEST_F(MemoryTest, TheMemoryLastsFromOneRunToTheNext)
{
    // Names with a comma, quotes and an accented letter must come back unchanged from the settings
    // file.
    save(1, QStringLiteral("Anand, Wijk aan Zee \"88\""));
    save(2, QStringLiteral("Réti gambit"));
    save(3, QStringLiteral("gone"));
    // The chosen entry is "gone", the last saved, since each save chooses its entry.
    memoryWindow->comVymaz->click();  // deletes "gone", chooses the first item
    window->Combo1->setCurrentIndex(window->Combo1->findText(QStringLiteral("Réti gambit")));
    emit window->Combo1->activated(window->Combo1->currentIndex());
    // Closing and destroying the window ends the run; start() then builds a new window that reads
    // what the first left.
    window->close();
    window.reset();

    dialogs.clear();
    ASSERT_TRUE(start());
    EXPECT_TRUE(dialogs.shown.empty()) << readSettings().toStdString();
    // "gone" was deleted, so it is not among the names read back.
    EXPECT_EQ(window->memory.MemoryNames,
              (std::vector<QString>{QStringLiteral("Anand, Wijk aan Zee \"88\""), QStringLiteral("Réti gambit")}));
    EXPECT_EQ(window->Combo1->currentText(), QStringLiteral("Réti gambit"));
    // The chosen entry is restored, and its game, the second, is again the single found game.
    EXPECT_EQ(window->found.FoundCount, 1);
    EXPECT_EQ(window->found.FoundOffsets[1], offsetOf(1));

    // The chosen game plays.
    window->Command1->click();
    EXPECT_EQ(moveCodes().back(), 1571);
}

TEST_F(MemoryTest, AChosenNameMissingFromTheListMakesTheFileIncorrect)
{
    window->close();
    window.reset();
    // Ten place values of -100, the chosen name, one "offset,name" entry and the closing -1 line;
    // the chosen name is not among the entries.
    writeSettings("-100\r\n-100\r\n-100\r\n-100\r\n-100\r\n-100\r\n-100\r\n-100\r\n-100\r\n-100\r\n\"nobody\"\r\n"
                  "0,\"somebody\"\r\n-1,\"nic\"\r\n");
    dialogs.clear();
    ASSERT_TRUE(start());
    // Text 167, the file's full path and text 168; the one entry still loads, but nothing is
    // chosen.
    EXPECT_EQ(dialogs.messages(), QStringList{LoadText(167) + appDir() + "pamet.pam" + LoadText(168)});
    EXPECT_EQ(window->Combo1->count(), 1);
    EXPECT_EQ(window->Combo1->currentIndex(), -1);
}

TEST_F(MemoryTest, TheMemoryButtonShowsTheWindowAtItsRecordedPlace)
{
    save(1, QStringLiteral("kept"));
    memoryWindow->close();  // records its place; the next choice loads it hidden again
    EXPECT_FALSE(window->MemoryFormLoaded);
    window->Combo1->setCurrentIndex(0);
    emit window->Combo1->activated(0);
    ASSERT_TRUE(window->memoryWindow());
    // The choice reloaded the memory window without showing it; comPamet then shows it with the
    // chosen name in its name box.
    EXPECT_FALSE(window->memoryWindow()->isVisible());
    window->comPamet->click();
    EXPECT_TRUE(window->memoryWindow()->isVisible());
    EXPECT_EQ(window->memoryWindow()->txtJmeno->text(), QStringLiteral("kept"));
}

TEST(AboutWindow, ShowsTheProgramsInformationAndClosesWithOk)
{
    const ProgramInfo info = tarnelProgramInfo();
    // The second round checks that a fresh window opens after the first was deleted.
    for (int round = 0; round < 2; ++round) {
        frmAbout* about = frmAbout::open(info);
        EXPECT_EQ(about->windowTitle(), LoadText(223));
        EXPECT_EQ(about->lblTitle->text(), QStringLiteral("Tarnel"));
        EXPECT_EQ(about->lblVersion->text(), QStringLiteral("Version 1.0.0"));
        EXPECT_EQ(about->lblDescription->text(),
                  QStringLiteral("It replays chess games and searches for them in a great file."));
        EXPECT_EQ(about->lblHelp->text(), LoadText(224));
        EXPECT_EQ(about->lblWarning->text(), LoadText(225));
        EXPECT_FALSE(about->isModal());
        EXPECT_EQ(about->comOK->text(), LoadText(221));
        EXPECT_TRUE(about->comOK->hasFocus() || about->focusWidget() == about->comOK);
        QTest::keyClick(about->comOK, Qt::Key_Space);
        // The button animates its click; the window is then deleted later.
        EXPECT_TRUE(QTest::qWaitFor([] { return frmAbout::current() == nullptr; }, 2000));
    }
}

TEST_F(TarnelFixture, TheMemoryListSortsAsTheSystemSortsAList)
{
    writeDatabase(game("Carlsen"));
    // UTF-8 names with accented letters, in a scrambled order, so only the list's own sorting can
    // give the expected order.
    writeSettings("-100\r\n-100\r\n-100\r\n-100\r\n-100\r\n-100\r\n-100\r\n-100\r\n-100\r\n-100\r\n\"\"\r\n"
                  "0,\"zebra\"\r\n0,\"\xc3\x89mile\"\r\n0,\"Zoe\"\r\n0,\"alpha\"\r\n0,\"emile\"\r\n0,\"Alpha\"\r\n"
                  "0,\"\xc3\xa9mile\"\r\n0,\"beta\"\r\n-1,\"nic\"\r\n");
    ASSERT_TRUE(start());
    QStringList items;
    for (int i = 0; i < window->Combo1->count(); ++i)
        items << window->Combo1->itemText(i);
    // Accents and letter case count only between names otherwise equal.
    EXPECT_EQ(items.join(u'|'), QString::fromUtf8("alpha|Alpha|beta|emile|émile|Émile|zebra|Zoe"));
}
