#pragma once
// The fixed content of the ninety-nine names: number, Latin name, meaning per language, picture and
// voice. Constant data built into the program; every text lives for the whole run, so screens may keep
// the pointers. Index = number - 1, 0 to 98.

#include <array>

class AsmaTable {
public:
    AsmaTable() = delete;

    static constexpr int COUNT = 99;

    // Line-break form of the Indonesian meanings; English has one form for every layout.
    enum ARTI_LAYOUT { ARTI_PLAIN = 0, ARTI_TABLE = 1, ARTI_CHOICE = 2, ARTI_CARD = 3 };

    using Column = std::array<const char*, COUNT>;

    // Indexes outside 0 to 98 give 0 or an empty text.
    static int number(int index);
    static const char* asmaLatin(int index);
    // language 0 is Indonesian in the given layout (unknown layouts read as ARTI_PLAIN); any other
    // value is English.
    static const char* asmaArti(int index, int layout, int language);
    static const char* asmaImage(int index);
    static const char* asmaSound(int index);

    // Whole columns, as a screen copies them while it is built. columnArti reads GlobalVar::language
    // now, so the screen keeps the language it was built with.
    static Column columnLatin();
    static Column columnArti(int layout);
    static Column columnImage();
    static Column columnSound();
};
