// The name table: every row's fixed columns, the counts, lengths and row lists its meanings keep, the
// four Indonesian line-break layouts, and the quoted rows word for word.
#include "activities/AsmaTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "toolkit/GlobalVar.h"

namespace {

using Rows = std::set<int>;  // name numbers, 1 to 99

// Holds every valid layout, so a test that loops over it covers plain, table, choice and card
// texts alike.
constexpr int kLayouts[] = {AsmaTable::ARTI_PLAIN, AsmaTable::ARTI_TABLE, AsmaTable::ARTI_CHOICE,
                            AsmaTable::ARTI_CARD};

// The Latin names in order.
const char* const kLatin[99] = {
    "Ar Rahman", "Ar Rahiim", "Al Malik", "Al Quddus", "As Salaam", "Al Mu`min", "Al Muhaimin", "Al `Aziiz",
    "Al Jabbar", "Al Mutakabbir", "Al Khaaliq", "Al Baari`", "Al Mushawwir", "Al Ghaffaar", "Al Qahhaar",
    "Al Wahhaab", "Ar Razzaaq", "Al Fattaah", "Al 'Aliim", "Al Qaabidh", "Al Baasith", "Al Khaafidh",
    "Ar Raafi'", "Al Mu'izz", "Al Mudzil", "Al Samii'", "Al Bashiir", "Al Hakam", "Al 'Adl", "Al Lathiif",
    "Al Khabiir", "Al Haliim", "Al 'Azhiim", "Al Ghafuur", "As Syakuur", "Al 'Aliy", "Al Kabiir", "Al Hafizh",
    "Al Muqiit", "Al Hasiib", "Al Jaliil", "Al Kariim", "Ar Raqiib", "Al Mujiib", "Al Waasi'", "Al Hakiim",
    "Al Waduud", "Al Majiid", "Al Baa'its", "As Syahiid", "Al Haqq", "Al Wakiil", "Al Qawiyyu", "Al Matiin",
    "Al Waliyy", "Al Hamiid", "Al Muhshii", "Al Mubdi'u", "Al Mu'iid", "Al Muhyii", "Al Mumiit", "Al Hayyu",
    "Al Qayyuum", "Al Waajid", "Al Maajid", "Al Wahid", "Al Ahad", "As Shamad", "Al Qaadir", "Al Muqtadir",
    "Al Muqaddim", "Al Mu'akkhir", "Al Awwal", "Al Aakhir", "Az Zhaahir", "Al Baathin", "Al Waali",
    "Al Muta'aalii", "Al Barru", "At Tawwaabu", "Al Muntaqim", "Al Afuww", "Ar Ra'uuf", "Malikul Mulki",
    "Dzul Jalaali Wal Ikraam", "Al Mughnii", "Al Jaamii'", "Al Ghaniyyu", "Al Muqsith", "Al Maani'u",
    "Al Baaqii", "An Nafii'", "An Nuur", "Al Haadii", "Al Baadii'", "Ad Dhaaru", "Al Waarits", "Ar Rasyiid",
    "As Shabuur",
};

// Rows that the table layout breaks after the third word. The same rows are the ones whose plain
// text is longer than 30 characters, and two tests rely on that.
const Rows kTableBroken = {10, 58, 65, 85};
// Rows that the choice layout breaks right after "Yang Maha". The set shares no row with
// kTableBroken, whose rows break after the third word in this layout too.
const Rows kChoiceAfterPrefix = {3,  5,  6,  9,  17, 18, 20, 22, 34, 41, 42, 49, 50, 59, 60,
                                 63, 64, 71, 72, 75, 80, 83, 84, 86, 87, 92, 93, 94, 95, 96};
// Words are counted with "Yang Maha" included. These rows get a second break in the card layout,
// after the fourth word.
const Rows kFiveWordsOrMore = {10, 41, 58, 65, 83, 85};
// Length alone does not decide the choice layout: of these rows with 21 characters, only 22, 50
// and 95 are broken there.
const Rows kTwentyOne = {21, 22, 25, 44, 50, 76, 95};
const Rows kSlash = {3, 9, 42, 75};
// The 35 rows whose English text stays on one line; the other 64 have exactly one break.
const Rows kEnglishUnbroken = {7,  11, 15, 16, 17, 19, 21, 22, 23, 24, 26, 27, 29, 31, 33, 34, 35, 36,
                               37, 38, 39, 41, 43, 46, 47, 49, 50, 53, 56, 59, 60, 62, 69, 81, 93};

// The helpers take the name number, which starts at 1, while the table is indexed from 0; hence
// the n - 1 here and below.
std::string plain(int n) { return AsmaTable::asmaArti(n - 1, AsmaTable::ARTI_PLAIN, GlobalVar::INDONESIAN); }
std::string laidOut(int n, int layout) { return AsmaTable::asmaArti(n - 1, layout, GlobalVar::INDONESIAN); }
std::string english(int n) { return AsmaTable::asmaArti(n - 1, AsmaTable::ARTI_PLAIN, GlobalVar::ENGLISH); }

// getline drops an empty part at the end but keeps empty parts in the middle, so "a  b" split at
// spaces gives three parts.
std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, by);) parts.push_back(part);
    return parts;
}

// Only spaces separate words: "Merajai/Menguasai" is one word, and a line break would not start a
// new one. The counts are therefore taken on plain texts and Latin names.
int words(const std::string& text) { return static_cast<int>(split(text, ' ').size()); }

// Positions of the line breaks.
std::vector<std::size_t> breaks(const std::string& text) {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') at.push_back(i);
    return at;
}

// Position of the space after the given word of a plain text.
std::size_t spaceAfterWord(const std::string& text, int word) {
    // Each round looks for the next space behind the last one. In "Yang Maha Mempunyai Keagungan
    // dan Kebesaran" the third word gives 4, 9, then 19. The text needs more words than asked for:
    // once no space is found, npos + 1 wraps to 0 and the search starts over from the front.
    std::size_t at = 0;
    for (int i = 0; i < word; ++i) at = text.find(' ', i == 0 ? 0 : at + 1);
    return at;
}

// Collects the name numbers that satisfy a condition, so a failing comparison prints the exact
// rows and not just a count.
template <typename Pick>
Rows rowsWhere(Pick pick) {
    Rows rows;
    for (int n = 1; n <= 99; ++n)
        if (pick(n)) rows.insert(n);
    return rows;
}

// The first set is taken by value, so the shared constants passed in stay unchanged; minus does
// the same.
Rows unite(Rows a, const Rows& b) {
    a.insert(b.begin(), b.end());
    return a;
}

Rows minus(Rows a, const Rows& b) {
    for (int n : b) a.erase(n);
    return a;
}

// The language is a global that one of these tests changes, so it is set back to Indonesian both
// before and after each test.
class AsmaTableTest : public ::testing::Test {
protected:
    void SetUp() override { GlobalVar::language = GlobalVar::INDONESIAN; }
    void TearDown() override { GlobalVar::language = GlobalVar::INDONESIAN; }
};

// Ties the name number to all the fixed columns: index 0 must give number 1, "1.png" and
// "sfx/ah1". It also proves kLatin equal to the table, which lets later tests search kLatin
// directly.
TEST_F(AsmaTableTest, EveryRowHasItsNumberLatinNamePictureAndVoice) {
    for (int i = 0; i < 99; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(AsmaTable::number(i), i + 1);
        EXPECT_STREQ(AsmaTable::asmaLatin(i), kLatin[i]);
        EXPECT_EQ(AsmaTable::asmaImage(i), std::to_string(i + 1) + ".png");
        EXPECT_EQ(AsmaTable::asmaSound(i), "sfx/ah" + std::to_string(i + 1));
    }
}

// Spells out both ends literally, so a mistake in the computed expectations of the loop above
// cannot hide a shift by one.
TEST_F(AsmaTableTest, FirstAndLastRows) {
    EXPECT_EQ(AsmaTable::number(0), 1);
    EXPECT_STREQ(AsmaTable::asmaLatin(0), "Ar Rahman");
    EXPECT_STREQ(AsmaTable::asmaImage(0), "1.png");
    EXPECT_STREQ(AsmaTable::asmaSound(0), "sfx/ah1");
    EXPECT_EQ(AsmaTable::number(98), 99);
    EXPECT_STREQ(AsmaTable::asmaLatin(98), "As Shabuur");
    EXPECT_STREQ(AsmaTable::asmaImage(98), "99.png");
    EXPECT_STREQ(AsmaTable::asmaSound(98), "sfx/ah99");
}

TEST_F(AsmaTableTest, LatinNamesKeepTheirApostrophesAndLengths) {
    // Two different characters stand for apostrophes in the names. They are listed apart so that
    // replacing one with the other is noticed.
    const Rows backquote = {6, 8, 12};
    const Rows apostrophe = {19, 23, 24, 26, 29, 33, 36, 45, 49, 58, 59, 72, 78, 83, 87, 90, 92, 95};
    EXPECT_EQ(rowsWhere([](int n) { return std::string(kLatin[n - 1]).find('`') != std::string::npos; }),
              backquote);
    EXPECT_EQ(rowsWhere([](int n) { return std::string(kLatin[n - 1]).find('\'') != std::string::npos; }),
              apostrophe);
    // Row 85, "Dzul Jalaali Wal Ikraam", is the single name with more than two words, and with 23
    // characters it also needs its own length limit below.
    EXPECT_EQ(rowsWhere([](int n) { return words(AsmaTable::asmaLatin(n - 1)) > 2; }), Rows{85});
    for (int n = 1; n <= 99; ++n) {
        const std::size_t length = std::string(AsmaTable::asmaLatin(n - 1)).size();
        EXPECT_GE(length, 7u) << n;
        EXPECT_LE(length, n == 85 ? 23u : 22u) << n;
    }
}

// The counts here include the two words of the prefix, so 3 to 6 words means one to four words of
// meaning. The lower limit of 13 characters is the 10 of "Yang Maha " plus three more.
TEST_F(AsmaTableTest, PlainMeaningsAreYangMahaAndOneToFourWords) {
    for (int n = 1; n <= 99; ++n) {
        SCOPED_TRACE(n);
        const std::string text = plain(n);
        EXPECT_EQ(text.rfind("Yang Maha ", 0), 0u);
        EXPECT_GE(text.size(), 13u);
        EXPECT_LE(text.size(), 43u);
        EXPECT_GE(words(text), 3);
        EXPECT_LE(words(text), 6);
        EXPECT_EQ(text.find('\n'), std::string::npos);
        // A double space would also add an empty word to what words() counts.
        EXPECT_EQ(text.find("  "), std::string::npos);
        EXPECT_NE(text.back(), ' ');
    }
}

TEST_F(AsmaTableTest, PlainMeaningLengthsAndWordCountsFallOnTheListedRows) {
    const Rows longest = rowsWhere([](int n) { return plain(n).size() > 30; });
    // Connects text length with layout: what exceeds 30 characters is broken in the table. Row 83
    // has exactly 30 and is the longest text left on one line there.
    EXPECT_EQ(longest, kTableBroken);
    EXPECT_EQ(plain(83).size(), 30u);
    const Rows wide = rowsWhere([](int n) { return plain(n).size() >= 22; });
    EXPECT_EQ(wide.size(), 31u);
    // The sum is 30 rows broken after the prefix, less the three with only 21 characters, plus the
    // four table rows, which makes 31.
    EXPECT_EQ(wide, unite(minus(kChoiceAfterPrefix, {22, 50, 95}), kTableBroken));
    EXPECT_EQ(rowsWhere([](int n) { return plain(n).size() == 21; }), kTwentyOne);
    EXPECT_EQ(rowsWhere([](int n) { return words(plain(n)) >= 5; }), kFiveWordsOrMore);
    EXPECT_EQ(rowsWhere([](int n) { return plain(n).find('/') != std::string::npos; }), kSlash);
    EXPECT_EQ(rowsWhere([](int n) { return plain(n).find(',') != std::string::npos; }), Rows{65});
    const auto shortest = rowsWhere([](int n) { return plain(n).size() == 13; });
    const auto longestText = rowsWhere([](int n) { return plain(n).size() == 43; });
    EXPECT_FALSE(shortest.empty());
    EXPECT_EQ(longestText, Rows{10});
}

// Groups the rows by text and keeps the groups with more than one row. The five groups hold 11
// rows, so the 99 rows have 93 different texts.
TEST_F(AsmaTableTest, ExactlyFiveTextsRepeat) {
    std::map<std::string, Rows> byText;
    for (int n = 1; n <= 99; ++n) byText[plain(n)].insert(n);
    std::map<std::string, Rows> repeated;
    // Texts found on a single row are left out; comparing whole maps then catches a missing repeat
    // as well as an unexpected one.
    for (const auto& [text, rows] : byText)
        if (rows.size() > 1) repeated[text] = rows;
    const std::map<std::string, Rows> expected = {
        {"Yang Maha Memelihara", {7, 38}}, {"Yang Maha Perkasa", {8, 15}}, {"Yang Maha Mengetahui", {19, 31}},
        {"Yang Maha Tinggi", {23, 36, 78}}, {"Yang Maha Adil", {29, 89}},
    };
    EXPECT_EQ(repeated, expected);
    // Equal texts give equal meanings in every layout.
    for (int layout : kLayouts) EXPECT_EQ(laidOut(23, layout), laidOut(78, layout));
}

// A layout may replace a space by a line break but may not add or drop a character, so positions
// measured in the plain text are valid in every layout. The next test depends on this.
TEST_F(AsmaTableTest, LayoutsDifferFromThePlainTextOnlyBySpacesTurnedIntoBreaks) {
    for (int n = 1; n <= 99; ++n)
        for (int layout : kLayouts) {
            SCOPED_TRACE(testing::Message() << "row " << n << " layout " << layout);
            const std::string text = laidOut(n, layout), base = plain(n);
            // Must be the fatal form: the loop below indexes both strings with the same position
            // and would run past a shorter plain text.
            ASSERT_EQ(text.size(), base.size());
            for (std::size_t i = 0; i < text.size(); ++i)
                if (text[i] != base[i]) {
                    EXPECT_TRUE(text[i] == '\n' && base[i] == ' ');
                }
        }
}

// Compares exact break positions. For row 58, "Yang Maha Memulai Segala Sesuatu", the spaces after
// the third and fourth words are at 17 and 24, so table and choice expect {17} and card expects
// {9, 24}. Row 41 has no break in the table, {9} in choice and {9, 21} in card.
TEST_F(AsmaTableTest, EachLayoutBreaksItsRowsAtTheirPlaces) {
    for (int n = 1; n <= 99; ++n) {
        SCOPED_TRACE(n);
        const std::string base = plain(n);
        // 9 is the index of the space behind "Yang Maha", which every row has. afterFourth is
        // meaningful only for texts of five words or more, and only for those is it used below.
        const std::size_t afterPrefix = 9, afterThird = spaceAfterWord(base, 3), afterFourth = spaceAfterWord(base, 4);
        using Breaks = std::vector<std::size_t>;

        EXPECT_EQ(breaks(laidOut(n, AsmaTable::ARTI_PLAIN)), Breaks{});
        EXPECT_EQ(breaks(laidOut(n, AsmaTable::ARTI_TABLE)), kTableBroken.count(n) ? Breaks{afterThird} : Breaks{});

        Breaks choice;
        // The two sets have no row in common, so at most one of these assignments applies; a row
        // in neither keeps an empty list.
        if (kTableBroken.count(n)) choice = {afterThird};
        if (kChoiceAfterPrefix.count(n)) choice = {afterPrefix};
        EXPECT_EQ(breaks(laidOut(n, AsmaTable::ARTI_CHOICE)), choice);

        // Each card text breaks after the prefix, even the shortest; longer meanings get one more
        // break.
        Breaks card = {afterPrefix};
        if (kFiveWordsOrMore.count(n)) card.push_back(afterFourth);
        EXPECT_EQ(breaks(laidOut(n, AsmaTable::ARTI_CARD)), card);
    }
    // Counts both kinds of choice break together: 30 after the prefix and 4 after the third word.
    EXPECT_EQ(rowsWhere([](int n) { return laidOut(n, AsmaTable::ARTI_CHOICE).find('\n') != std::string::npos; })
                  .size(),
              34u);
}

// English ignores the layout: all four must return the same text, and the languages 1, 2 and -1
// must agree, since any non-zero value selects English.
TEST_F(AsmaTableTest, EnglishHasOneFormWithAtMostOneBreak) {
    EXPECT_EQ(rowsWhere([](int n) { return english(n).find('\n') == std::string::npos; }), kEnglishUnbroken);
    std::size_t longest = 0;
    for (int n = 1; n <= 99; ++n) {
        SCOPED_TRACE(n);
        const std::string text = english(n);
        for (int layout : kLayouts)
            for (int language : {1, 2, -1}) EXPECT_EQ(AsmaTable::asmaArti(n - 1, layout, language), text);
        longest = std::max(longest, text.size());
        const auto at = breaks(text);
        EXPECT_EQ(at.size(), kEnglishUnbroken.count(n) ? 0u : 1u);
        if (at.size() == 1) {
            // The space stays at the end of the first line, except in row 44.
            const std::size_t space = n == 44 ? at[0] + 1 : at[0] - 1;
            EXPECT_EQ(text[space], ' ');
        }
        // The space at a line's end counts towards its length. The first line of row 68 reaches
        // the limit of 27 that way.
        for (const std::string& line : split(text, '\n')) EXPECT_LE(line.size(), 27u) << line;
        EXPECT_EQ(text.rfind("The ", 0), 0u);
    }
    // This is row 68: 27 characters, the break, and the 19 of "The Self-Sufficient".
    EXPECT_EQ(longest, 47u);
}

TEST_F(AsmaTableTest, AllTextsAreAscii) {
    // The line break is the one control character allowed, because the laid-out texts contain it.
    // Checking by byte also rejects typographic quotes, which would take several bytes in UTF-8.
    for (int i = 0; i < 99; ++i)
        for (int layout : kLayouts)
            for (const std::string& text : {std::string(AsmaTable::asmaArti(i, layout, 0)),
                                           std::string(AsmaTable::asmaArti(i, layout, 1)),
                                           std::string(AsmaTable::asmaLatin(i))})
                for (unsigned char c : text) EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7f)) << i << ": " << text;
}

// One row with its expected text in each layout, written out in full so that the expectation does
// not depend on the helpers above.
struct QuotedRow {
    int number;
    const char* plain;
    const char* table;
    const char* choice;
    const char* card;
    const char* english;  // nullptr where only the Indonesian text is given
};

TEST_F(AsmaTableTest, QuotedRowsInEveryLayout) {
    // The rows include the special cases: 10 is the longest, 3 has a slash and 65 has commas. Rows
    // 21, 22 and 44 all have 21 characters, yet only 22 is broken in the choice layout. Row 44 has
    // the English space after its break.
    const QuotedRow rows[] = {
        {1, "Yang Maha Pengasih", "Yang Maha Pengasih", "Yang Maha Pengasih", "Yang Maha\nPengasih",
         "The Exceedingly \nCompassionate"},
        {3, "Yang Maha Merajai/Menguasai", "Yang Maha Merajai/Menguasai", "Yang Maha\nMerajai/Menguasai",
         "Yang Maha\nMerajai/Menguasai", nullptr},
        {7, "Yang Maha Memelihara", "Yang Maha Memelihara", "Yang Maha Memelihara", "Yang Maha\nMemelihara",
         nullptr},
        {8, "Yang Maha Perkasa", "Yang Maha Perkasa", "Yang Maha Perkasa", "Yang Maha\nPerkasa", nullptr},
        {10, "Yang Maha Mempunyai Keagungan dan Kebesaran", "Yang Maha Mempunyai\nKeagungan dan Kebesaran",
         "Yang Maha Mempunyai\nKeagungan dan Kebesaran", "Yang Maha\nMempunyai Keagungan\ndan Kebesaran",
         "The Majestic, \nThe Supreme"},
        {21, "Yang Maha Melapangkan", "Yang Maha Melapangkan", "Yang Maha Melapangkan", "Yang Maha\nMelapangkan",
         nullptr},
        {22, "Yang Maha Merendahkan", "Yang Maha Merendahkan", "Yang Maha\nMerendahkan", "Yang Maha\nMerendahkan",
         nullptr},
        {23, "Yang Maha Tinggi", "Yang Maha Tinggi", "Yang Maha Tinggi", "Yang Maha\nTinggi", nullptr},
        {29, "Yang Maha Adil", "Yang Maha Adil", "Yang Maha Adil", "Yang Maha\nAdil", nullptr},
        {41, "Yang Maha Tinggi lagi Mulia", "Yang Maha Tinggi lagi Mulia", "Yang Maha\nTinggi lagi Mulia",
         "Yang Maha\nTinggi lagi\nMulia", "The Majestic"},
        {44, "Yang Maha Mengabulkan", "Yang Maha Mengabulkan", "Yang Maha Mengabulkan", "Yang Maha\nMengabulkan",
         "The Responsive,\n The Answer"},
        {58, "Yang Maha Memulai Segala Sesuatu", "Yang Maha Memulai\nSegala Sesuatu",
         "Yang Maha Memulai\nSegala Sesuatu", "Yang Maha\nMemulai Segala\nSesuatu",
         "The Originator, \nThe Producer, The Initiator"},
        {65, "Yang Maha Mulia, Agung, lagi Tinggi", "Yang Maha Mulia,\nAgung, lagi Tinggi",
         "Yang Maha Mulia,\nAgung, lagi Tinggi", "Yang Maha\nMulia, Agung,\nlagi Tinggi",
         "The Illustrious, \nThe Magnificent"},
        {68, "Yang Maha Dibutuhkan", "Yang Maha Dibutuhkan", "Yang Maha Dibutuhkan", "Yang Maha\nDibutuhkan",
         "The Eternal, The Absolute, \nThe Self-Sufficient"},
        {83, "Yang Maha Pengasih lagi Lembut", "Yang Maha Pengasih lagi Lembut", "Yang Maha\nPengasih lagi Lembut",
         "Yang Maha\nPengasih lagi\nLembut", "The Kind, \nThe Pitying"},
        {85, "Yang Maha Memiliki Kebesaran dan Kemuliaan", "Yang Maha Memiliki\nKebesaran dan Kemuliaan",
         "Yang Maha Memiliki\nKebesaran dan Kemuliaan", "Yang Maha\nMemiliki Kebesaran\ndan Kemuliaan",
         "The Lord of Majesty \nand Generosity"},
        {99, "Yang Maha Penyabar", "Yang Maha Penyabar", "Yang Maha Penyabar", "Yang Maha\nPenyabar",
         "The Timeless, \nThe Patient"},
    };
    for (const QuotedRow& row : rows) {
        SCOPED_TRACE(row.number);
        EXPECT_EQ(laidOut(row.number, AsmaTable::ARTI_PLAIN), row.plain);
        EXPECT_EQ(laidOut(row.number, AsmaTable::ARTI_TABLE), row.table);
        EXPECT_EQ(laidOut(row.number, AsmaTable::ARTI_CHOICE), row.choice);
        EXPECT_EQ(laidOut(row.number, AsmaTable::ARTI_CARD), row.card);
        if (row.english) {
            // English is compared in all four layouts against one expected text, as it has a
            // single form.
            for (int layout : kLayouts) EXPECT_STREQ(AsmaTable::asmaArti(row.number - 1, layout, 1), row.english);
        }
    }
}

// A column is fixed when it is taken: the first one must still read Indonesian after the language
// has changed. Code that switches the language therefore has to take its columns again.
TEST_F(AsmaTableTest, ColumnsTakeTheLanguageInForceWhenTaken) {
    GlobalVar::language = GlobalVar::INDONESIAN;
    const AsmaTable::Column indonesian = AsmaTable::columnArti(AsmaTable::ARTI_CARD);
    GlobalVar::language = 7;  // any non-zero value is English
    const AsmaTable::Column englishColumn = AsmaTable::columnArti(AsmaTable::ARTI_CARD);
    // Index 9 is name number 10, whose card text has two breaks, so both the language and the
    // layout show in the result.
    EXPECT_STREQ(indonesian[9], "Yang Maha\nMempunyai Keagungan\ndan Kebesaran");
    EXPECT_STREQ(englishColumn[9], "The Majestic, \nThe Supreme");

    const AsmaTable::Column latin = AsmaTable::columnLatin(), images = AsmaTable::columnImage(),
                            sounds = AsmaTable::columnSound();
    for (int i = 0; i < 99; ++i) {
        EXPECT_STREQ(latin[i], kLatin[i]);
        EXPECT_EQ(images[i], std::to_string(i + 1) + ".png");
        EXPECT_EQ(sounds[i], "sfx/ah" + std::to_string(i + 1));
    }
}

// The comparison is between addresses, not contents: a text must keep its place while columns are
// built, so callers may hold on to the pointer. The last line checks that a column hands out the
// same image pointers as the single lookup.
TEST_F(AsmaTableTest, TextsStayPutForTheRun) {
    const char* first = AsmaTable::asmaArti(64, AsmaTable::ARTI_TABLE, 0);
    AsmaTable::columnArti(AsmaTable::ARTI_TABLE);
    EXPECT_EQ(AsmaTable::asmaArti(64, AsmaTable::ARTI_TABLE, 0), first);
    EXPECT_EQ(AsmaTable::asmaImage(3), AsmaTable::columnImage()[3]);
}

TEST_F(AsmaTableTest, IndexesOutsideTheTableGiveNeutralResults) {
    // -1 and 99 are the nearest indexes outside the table, since name number 99 is at index 98.
    // The results are 0 and empty texts, never null, so they can be used as strings; 0 is no real
    // name number.
    for (int index : {-1, 99, 1000}) {
        EXPECT_EQ(AsmaTable::number(index), 0);
        EXPECT_STREQ(AsmaTable::asmaLatin(index), "");
        EXPECT_STREQ(AsmaTable::asmaArti(index, AsmaTable::ARTI_PLAIN, 0), "");
        EXPECT_STREQ(AsmaTable::asmaArti(index, AsmaTable::ARTI_PLAIN, 1), "");
        EXPECT_STREQ(AsmaTable::asmaImage(index), "");
        EXPECT_STREQ(AsmaTable::asmaSound(index), "");
    }
    // An unknown layout reads as the plain form.
    EXPECT_STREQ(AsmaTable::asmaArti(9, 4, 0), "Yang Maha Mempunyai Keagungan dan Kebesaran");
    // Row 10 is broken in every layout except the plain one, so an unbroken text shows that the
    // plain form was chosen, here for a layout below the valid range.
    EXPECT_STREQ(AsmaTable::asmaArti(9, -1, 0), "Yang Maha Mempunyai Keagungan dan Kebesaran");
}

}  // namespace
