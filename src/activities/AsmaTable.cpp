/*
 * Looks up the number, Latin name, meaning, picture name or sound name of one entry by index, and
 * gathers such lookups into whole columns of pointers. Latin and English texts come straight from
 * a constant table. Indonesian meanings pass through a layout step that turns spaces into line
 * breaks, and picture and sound names are put together from the number; these are built on first
 * use and kept in function-local statics, which own the characters behind the returned pointers.
 * The column builders call the single lookups, so both follow the same range and language rules.
 */
#include "activities/AsmaTable.h"

#include <string>

#include "toolkit/GlobalVar.h"

namespace {

// A row's position is its index, so moving a row changes the number, picture and sound that go
// with it and can put kWideInChoice out of step. A missing last row would leave null pointers,
// which layOut could not turn into a string.
struct Row {
    const char* latin;
    const char* indonesian;  // plain form; the other layouts are derived from it
    const char* english;     // one form for every layout, its line break included
};

// clang-format off
constexpr Row kRows[AsmaTable::COUNT] = {
    {"Ar Rahman", "Yang Maha Pengasih", "The Exceedingly \nCompassionate"},
    {"Ar Rahiim", "Yang Maha Penyayang", "The Exceedingly \nMerciful"},
    {"Al Malik", "Yang Maha Merajai/Menguasai", "The King, \nThe Sovereign"},
    {"Al Quddus", "Yang Maha Suci", "The Holy, \nThe Pure"},
    {"As Salaam", "Yang Maha Pemberi Keselamatan", "The Perfection and \nGiver of Peace"},
    {"Al Mu`min", "Yang Maha Memberi Keamanan", "The Bestower of \nFaith and Security"},
    {"Al Muhaimin", "Yang Maha Memelihara", "The Guardian"},
    {"Al `Aziiz", "Yang Maha Perkasa", "The Mighty, \nThe Almighty"},
    {"Al Jabbar", "Yang Maha Gagah/Perkasa", "The Compeller, \nThe Irresistible"},
    {"Al Mutakabbir", "Yang Maha Mempunyai Keagungan dan Kebesaran", "The Majestic, \nThe Supreme"},
    {"Al Khaaliq", "Yang Maha Pencipta", "The Creator"},
    {"Al Baari`", "Yang Maha Mengadakan", "The Maker, \nThe Evolver"},
    {"Al Mushawwir", "Yang Maha Membentuk", "The Fashioner, \nThe Shaper of Beauty"},
    {"Al Ghaffaar", "Yang Maha Pengampun", "The Repeatedly \nForgiving"},
    {"Al Qahhaar", "Yang Maha Perkasa", "The Subduer"},
    {"Al Wahhaab", "Yang Maha Pemberi", "The Giver of Gifts"},
    {"Ar Razzaaq", "Yang Maha Pemberi Rezeki", "The Provider"},
    {"Al Fattaah", "Yang Maha Pembuka Rahmat", "The Opener, \nThe Reliever"},
    {"Al 'Aliim", "Yang Maha Mengetahui", "The All-Knowing"},
    {"Al Qaabidh", "Yang Maha Menyempitkan", "The Withholder, \nThe Constrictor"},
    {"Al Baasith", "Yang Maha Melapangkan", "The Extender"},
    {"Al Khaafidh", "Yang Maha Merendahkan", "The Abaser"},
    {"Ar Raafi'", "Yang Maha Tinggi", "The Exalter"},
    {"Al Mu'izz", "Yang Maha Memuliakan", "The Bestower of Honour"},
    {"Al Mudzil", "Yang Maha Menghinakan", "The Giver of \nDishonour"},
    {"Al Samii'", "Yang Maha Mendengar", "The All-Hearing"},
    {"Al Bashiir", "Yang Maha Melihat", "The All-Seeing"},
    {"Al Hakam", "Yang Maha Menetapkan", "The Judge, \nThe Arbitrator"},
    {"Al 'Adl", "Yang Maha Adil", "The Utterly Just"},
    {"Al Lathiif", "Yang Maha Lembut", "The Subtle One, \nThe Most Gentle"},
    {"Al Khabiir", "Yang Maha Mengetahui", "The All-Aware"},
    {"Al Haliim", "Yang Maha Penyantun", "The Most \nForbearing"},
    {"Al 'Azhiim", "Yang Maha Agung", "The Tremendous"},
    {"Al Ghafuur", "Yang Maha Memberi Pengampunan", "The Great Forgiver"},
    {"As Syakuur", "Yang Maha Mensyukuri", "The Most Appreciative"},
    {"Al 'Aliy", "Yang Maha Tinggi", "The Most High"},
    {"Al Kabiir", "Yang Maha Besar", "The Most Great"},
    {"Al Hafizh", "Yang Maha Memelihara", "The Preserver"},
    {"Al Muqiit", "Yang Maha Mencukupi", "The Sustainer"},
    {"Al Hasiib", "Yang Maha Menghitung", "The Reckoner, \nThe Sufficient"},
    {"Al Jaliil", "Yang Maha Tinggi lagi Mulia", "The Majestic"},
    {"Al Kariim", "Yang Maha Mulia/Pemurah", "The Most Generous, \nThe Most Esteemed"},
    {"Ar Raqiib", "Yang Maha Mengawasi", "The Watchful"},
    {"Al Mujiib", "Yang Maha Mengabulkan", "The Responsive,\n The Answer"},
    {"Al Waasi'", "Yang Maha Luas", "The All-Encompassing, \nThe Boundless"},
    {"Al Hakiim", "Yang Maha Bijaksana", "The All-Wise"},
    {"Al Waduud", "Yang Maha Mengasihi", "The Most Loving"},
    {"Al Majiid", "Yang Maha Mulia", "The Glorious, \nThe Most Honourable"},
    {"Al Baa'its", "Yang Maha Membangkitkan", "The Resurrector"},
    {"As Syahiid", "Yang Maha Menyaksikan", "The Witness"},
    {"Al Haqq", "Yang Maha Benar", "The Truth, \nThe Real"},
    {"Al Wakiil", "Yang Maha Mewakili", "The Trustee, \nThe Dependable"},
    {"Al Qawiyyu", "Yang Maha Kuat", "The All-Strong"},
    {"Al Matiin", "Yang Maha Kokoh", "The Firm, \nThe Steadfast"},
    {"Al Waliyy", "Yang Maha Melindungi", "The Protecting \nFriend"},
    {"Al Hamiid", "Yang Maha Terpuji", "The Praiseworthy"},
    {"Al Muhshii", "Yang Maha Mencatat", "The All-Enumerating, \nThe Counter"},
    {"Al Mubdi'u", "Yang Maha Memulai Segala Sesuatu", "The Originator, \nThe Producer, The Initiator"},
    {"Al Mu'iid", "Yang Maha Mengembalikan", "The Restorer"},
    {"Al Muhyii", "Yang Maha Menghidupkan", "The Giver of Life"},
    {"Al Mumiit", "Yang Maha Mematikan", "The Creator of \nDeath"},
    {"Al Hayyu", "Yang Maha Hidup", "The Ever-Living"},
    {"Al Qayyuum", "Yang Maha Berdiri Sendiri", "The Self-Subsisting, \nThe Upholder"},
    {"Al Waajid", "Yang Maha Menemukan Segalanya", "The Perceiver, \nThe Finder"},
    {"Al Maajid", "Yang Maha Mulia, Agung, lagi Tinggi", "The Illustrious, \nThe Magnificent"},
    {"Al Wahid", "Yang Maha Tunggal", "The One, \nThe Unique"},
    {"Al Ahad", "Yang Maha Esa", "The Only One, \nThe Indivisible"},
    {"As Shamad", "Yang Maha Dibutuhkan", "The Eternal, The Absolute, \nThe Self-Sufficient"},
    {"Al Qaadir", "Yang Maha Kuasa", "The All-Capable"},
    {"Al Muqtadir", "Yang Maha Berkuasa", "The Powerful, \nThe Determiner"},
    {"Al Muqaddim", "Yang Maha Mendahulukan", "The Expediter, \nThe Promoter"},
    {"Al Mu'akkhir", "Yang Maha Mengakhirkan", "The Delayer, \nThe Postponer"},
    {"Al Awwal", "Yang Maha Awal", "The First, \nThe Beginning"},
    {"Al Aakhir", "Yang Maha Akhir", "The Last, \nThe End"},
    {"Az Zhaahir", "Yang Maha Nyata/Tampak", "The Manifest, \nThe Evident"},
    {"Al Baathin", "Yang Maha Tersembunyi", "The Hidden, \nThe Unseen"},
    {"Al Waali", "Yang Maha Memerintah", "The Governor, \nThe Patron"},
    {"Al Muta'aalii", "Yang Maha Tinggi", "The Supremely \nExalted"},
    {"Al Barru", "Yang Maha Penderma", "The Source of \nAll Goodness"},
    {"At Tawwaabu", "Yang Maha Penerima Taubat", "The Acceptor of \nRepentance"},
    {"Al Muntaqim", "Yang Maha Pembalas", "The Avenger"},
    {"Al Afuww", "Yang Maha Pemaaf", "The Pardoner, \nThe Effacer of Sins"},
    {"Ar Ra'uuf", "Yang Maha Pengasih lagi Lembut", "The Kind, \nThe Pitying"},
    {"Malikul Mulki", "Yang Maha Penguasa Kerajaan", "The Owner of \nAll Sovereignty"},
    {"Dzul Jalaali Wal Ikraam", "Yang Maha Memiliki Kebesaran dan Kemuliaan", "The Lord of Majesty \nand Generosity"},
    {"Al Mughnii", "Yang Maha Pemberi Kekayaan", "The Enricher, \nThe Emancipator"},
    {"Al Jaamii'", "Yang Maha Mengumpulkan", "The Gatherer, \nThe Uniter"},
    {"Al Ghaniyyu", "Yang Maha Kaya", "The Rich One, \nThe Independent"},
    {"Al Muqsith", "Yang Maha Adil", "The Equitable, \nThe Requiter"},
    {"Al Maani'u", "Yang Maha Mencegah", "The Preventer, \nThe Defender"},
    {"Al Baaqii", "Yang Maha Kekal", "The Everlasting, \nThe Immutable"},
    {"An Nafii'", "Yang Maha Memberi Manfaat", "The Propitious, \nThe Benefactor"},
    {"An Nuur", "Yang Maha Pemberi Cahaya", "The Light"},
    {"Al Haadii", "Yang Maha Pemberi Petunjuk", "The Guide, \nThe Way"},
    {"Al Baadii'", "Yang Maha Menciptakan", "The Incomparable \nOriginator"},
    {"Ad Dhaaru", "Yang Maha Memberi Mudharat", "The Distresser, \nThe Afflicter"},
    {"Al Waarits", "Yang Maha Mewarisi", "The Inheritor, \nThe Heir"},
    {"Ar Rasyiid", "Yang Maha Pandai", "The Guide to the \nRight Path"},
    {"As Shabuur", "Yang Maha Penyabar", "The Timeless, \nThe Patient"},
};
// clang-format on

constexpr int kLayouts = 4;
// Also the index of the space itself, as the two words and the space between them fill 0 to 8. The
// layouts write there without searching, so each Indonesian text has to begin with these words and
// go on after them.
constexpr std::size_t kPrefixLength = 9;  // "Yang Maha", after which the short layouts break

// Texts longer than this get their break after the third word in the table and the answer panels.
constexpr std::size_t kTableWidth = 30;
// From this length the answer panels break after "Yang Maha".
constexpr std::size_t kChoiceWidth = 22;
// Numbers of the 21-character texts whose words set too wide for one line of an answer panel.
constexpr int kWideInChoice[] = {22, 50, 95};

// Position of the space after the given word (1-based), or npos.
std::size_t spaceAfterWord(const std::string& text, int word) {
    // npos doubles as the start mark: the first search begins at 0, later ones just past the space
    // found before. For "Yang Maha Tinggi lagi Mulia" and word 3 the searches find 4, 9 and 16,
    // and 16 is returned.
    std::size_t at = std::string::npos;
    for (int i = 0; i < word; ++i) {
        at = text.find(' ', at == std::string::npos ? 0 : at + 1);
        // Going on after a failed search would start again from 0 and return the space after an
        // earlier word.
        if (at == std::string::npos) return at;
    }
    return at;
}

// Counts spaces and adds one, so words must be parted by single spaces, and an empty text counts
// as one word. A line break is not counted, so the text has to be passed in before breakAt changes
// it.
int wordCount(const std::string& text) {
    int words = 1;
    for (char c : text) words += c == ' ';
    return words;
}

// Overwrites a space instead of inserting, so the length and all other positions stay the same;
// npos leaves the text alone.
void breakAt(std::string& text, std::size_t at) {
    if (at != std::string::npos) text[at] = '\n';
}

std::string layOut(const char* plain, int number, int layout) {
    std::string text = plain;
    const std::size_t length = text.size();
    switch (layout) {
    case AsmaTable::ARTI_TABLE:
        // "Yang Maha Tinggi lagi Mulia" has 27 characters and stays on one line; "Yang Maha
        // Mempunyai Keagungan dan Kebesaran" has 43 and breaks at index 19, after its third word.
        if (length > kTableWidth) breakAt(text, spaceAfterWord(text, 3));
        break;
    case AsmaTable::ARTI_CHOICE: {
        bool wide = length >= kChoiceWidth;
        // Number 22, "Yang Maha Merendahkan", is 21 characters long, one short of kChoiceWidth,
        // and counts as wide only through this list.
        for (int n : kWideInChoice) wide = wide || n == number;
        // The longer limit is tested first because a text above it is wide as well. "Yang Maha
        // Mengembalikan", with 23 characters, falls through to the second test and breaks at index
        // 9.
        if (length > kTableWidth)
            breakAt(text, spaceAfterWord(text, 3));
        else if (wide)
            breakAt(text, kPrefixLength);
        break;
    }
    case AsmaTable::ARTI_CARD:
        breakAt(text, kPrefixLength);
        // The position is looked up in plain because the first break has already replaced a space
        // in text, and a search there would land one word late. "Yang Maha Mulia, Agung, lagi
        // Tinggi" breaks at 9 and 23, giving three lines.
        if (wordCount(plain) >= 5) breakAt(text, spaceAfterWord(plain, 4));
        break;
    default:
        break;
    }
    return text;
}

// Built once on first use and never changed, so the pointers handed out stay valid for the run.
const std::array<std::string, AsmaTable::COUNT>& indonesian(int layout) {
    // A local static is initialised once, even if several threads get here first. All four layouts
    // are made together, 396 strings, so the first Indonesian lookup does the work for the later
    // ones.
    static const auto layouts = [] {
        std::array<std::array<std::string, AsmaTable::COUNT>, kLayouts> all;
        // The outer index is the ARTI_LAYOUT value, so kLayouts has to grow with that enum. layOut
        // gets i + 1 because it compares numbers, not indexes.
        for (int l = 0; l < kLayouts; ++l)
            for (int i = 0; i < AsmaTable::COUNT; ++i) all[l][i] = layOut(kRows[i].indonesian, i + 1, l);
        return all;
    }();
    return layouts[layout >= 0 && layout < kLayouts ? layout : AsmaTable::ARTI_PLAIN];
}

// Numbers run from 1 to 99 without padding: with "sfx/ah" and no suffix, index 0 gives "sfx/ah1"
// and index 98 gives "sfx/ah99".
std::array<std::string, AsmaTable::COUNT> numbered(const char* prefix, const char* suffix) {
    std::array<std::string, AsmaTable::COUNT> texts;
    for (int i = 0; i < AsmaTable::COUNT; ++i) texts[i] = std::string(prefix) + std::to_string(i + 1) + suffix;
    return texts;
}

bool inRange(int index) { return index >= 0 && index < AsmaTable::COUNT; }

// Calls read once per index and keeps only the pointer it returns, so read must return text that
// outlives the column.
template <typename Read>
AsmaTable::Column column(Read read) {
    AsmaTable::Column texts{};
    for (int i = 0; i < AsmaTable::COUNT; ++i) texts[i] = read(i);
    return texts;
}

}  // namespace

int AsmaTable::number(int index) { return inRange(index) ? index + 1 : 0; }

const char* AsmaTable::asmaLatin(int index) { return inRange(index) ? kRows[index].latin : ""; }

// The index is checked first, for both languages. English returns before the layout is looked at,
// so only an Indonesian lookup builds or reads the laid-out texts.
const char* AsmaTable::asmaArti(int index, int layout, int language) {
    if (!inRange(index)) return "";
    if (language != GlobalVar::INDONESIAN) return kRows[index].english;
    // indonesian() returns a reference to its static array; c_str() taken from a local copy would
    // dangle once this returns.
    return indonesian(layout)[index].c_str();
}

const char* AsmaTable::asmaImage(int index) {
    // Made on the first call, whatever its index, and kept so that the returned pointer has an
    // owner.
    static const auto images = numbered("", ".png");
    return inRange(index) ? images[index].c_str() : "";
}

const char* AsmaTable::asmaSound(int index) {
    static const auto sounds = numbered("sfx/ah", "");
    return inRange(index) ? sounds[index].c_str() : "";
}

AsmaTable::Column AsmaTable::columnLatin() { return column(asmaLatin); }

AsmaTable::Column AsmaTable::columnArti(int layout) {
    // Read once before the loop, so that all 99 entries come out in the same language.
    const int language = GlobalVar::language;
    // The lambda refers to locals of this function, which works because column() has finished
    // calling it before they go.
    return column([&](int i) { return asmaArti(i, layout, language); });
}

AsmaTable::Column AsmaTable::columnImage() { return column(asmaImage); }

AsmaTable::Column AsmaTable::columnSound() { return column(asmaSound); }
