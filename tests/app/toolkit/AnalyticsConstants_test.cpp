// Every analytics name constant holds the text the host's analytics receives, as written here.
#include "toolkit/AnalyticsConstants.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One expected constant: its printable name, the value read from the header and the text written
// by hand in this test. Rows are plain aggregates, so the order of the three fields must match the
// order in which NAME fills them.
struct NameRow {
    const char* constant;
    const char* value;
    // Held as std::string so that the equality check compares characters. With two const char*
    // operands, EXPECT_EQ would compare addresses and could fail for equal texts.
    std::string expected;
};

// Stringizes the group and the member, and the compiler joins the adjacent literals.
// NAME(AnalyticsItem, FIRST_PLAY, "screen") becomes {"AnalyticsItem::FIRST_PLAY",
// AnalyticsItem::FIRST_PLAY, "screen"}. The group belongs in the label because FIRST_PLAY and
// FIRST_DONE exist in both AnalyticsEvent and AnalyticsItem, with different texts.
#define NAME(group, member, text) {#group "::" #member, group::member, text}

// The table is kept by hand, so a constant without a row goes unchecked; a new constant needs its
// own row here. The texts can't be derived from the member names: CURRENT_ANALYTICS holds "none",
// and _BELAJAR_1_SATU_PERSATU holds "1_satu_persatu" without the leading group word. The trailing
// underscore in texts such as "scene_belajar_" is part of the value.
TEST(AnalyticsConstants, EveryNameHoldsItsText) {
    const std::vector<NameRow> rows = {
        NAME(AnalyticsEvent, CURRENT_ANALYTICS, "none"),
        NAME(AnalyticsEvent, SCENE_SPLASH, "scene_splash"),
        NAME(AnalyticsEvent, SCENE_BAHASA, "scene_bahasa"),
        NAME(AnalyticsEvent, SCENE_OPENING, "scene_opening"),
        NAME(AnalyticsEvent, SCENE_MENU, "scene_menu"),
        NAME(AnalyticsEvent, SCENE_BYE, "scene_bye"),
        NAME(AnalyticsEvent, SCENE_PILIH_BELAJAR, "scene_pilih_belajar"),
        NAME(AnalyticsEvent, SCENE_PILIH_BERMAIN, "scene_pilih_bermain"),
        NAME(AnalyticsEvent, SCENE_KHUSUS_ORTU, "scene_khusus_ortu"),
        NAME(AnalyticsEvent, SCENE_REPORT, "scene_report"),
        NAME(AnalyticsEvent, SCENE_INFO, "scene_info"),
        NAME(AnalyticsEvent, SCENE_MORE, "scene_more"),
        NAME(AnalyticsEvent, SCENE_TOKO_ZOLEB, "scene_toko_zoleb"),
        NAME(AnalyticsEvent, SCENE_BANTUAN_, "scene_bantuan_"),
        NAME(AnalyticsEvent, SCENE_BELAJAR_, "scene_belajar_"),
        NAME(AnalyticsEvent, SCENE_BERMAIN_, "scene_bermain_"),
        NAME(AnalyticsEvent, SCENE_RESULT_, "scene_result_"),
        NAME(AnalyticsEvent, _BELAJAR_1_SATU_PERSATU, "1_satu_persatu"),
        NAME(AnalyticsEvent, _BELAJAR_2_MODE_OTOMATIS, "2_mode_otomatis"),
        NAME(AnalyticsEvent, _BELAJAR_3_MODE_TABEL, "3_mode_tabel"),
        NAME(AnalyticsEvent, _BERMAIN_1_TEBAK_NAMA, "1_tebak_nama"),
        NAME(AnalyticsEvent, _BERMAIN_2_PASANG_NAMA, "2_pasang_nama"),
        NAME(AnalyticsEvent, _BERMAIN_3_TEBAK_ARTI, "3_tebak_arti"),
        NAME(AnalyticsEvent, _BERMAIN_4_PASANG_ARTI, "4_pasang_arti"),
        NAME(AnalyticsEvent, DIALOG_EXIT, "dialog_exit"),
        NAME(AnalyticsEvent, DIALOG_EXIT_ADS, "dialog_exit_ads"),
        NAME(AnalyticsEvent, DIALOG_INFO_AWAL, "dialog_info_awal"),
        NAME(AnalyticsEvent, DIALOG_REVIEW, "dialog_review"),
        NAME(AnalyticsEvent, DIALOG_SHARE, "dialog_share"),
        NAME(AnalyticsEvent, CLICKED_EXIT_AD, "clicked_exit_ad"),
        NAME(AnalyticsEvent, CLICKED_NATIVE_AD, "clicked_native_ad"),
        NAME(AnalyticsEvent, CLICKED_SIDE_AD, "clicked_side_ad"),
        NAME(AnalyticsEvent, FIRST_PLAY, "first_play"),
        NAME(AnalyticsEvent, FIRST_DONE, "first_done"),
        NAME(AnalyticsEvent, EXIT_APP, "exit_app"),
        NAME(AnalyticsEvent, OPEN_APP, "open_app"),
        NAME(AnalyticsEvent, OPEN_URL, "open_url"),
        NAME(AnalyticsEvent, REVIEW, "review"),
        NAME(AnalyticsEvent, SET_LANGUAGE, "set_language"),
        NAME(AnalyticsEvent, SET_MUSIC, "set_music"),
        NAME(AnalyticsEvent, SHARE_APP, "share_app"),
        // The two milestone items hold "screen" and "game", not the events' names.
        NAME(AnalyticsItem, FIRST_PLAY, "screen"),
        NAME(AnalyticsItem, FIRST_DONE, "game"),
        NAME(AnalyticsItem, OPEN_FACEBOOK, "open_facebook"),
        NAME(AnalyticsItem, OPEN_TWITTER, "open_twitter"),
        NAME(AnalyticsItem, OPEN_INSTAGRAM, "open_instagram"),
        NAME(AnalyticsItem, OPEN_DBA, "open_dba"),
        NAME(AnalyticsItem, OPEN_STORE, "open_store"),
        NAME(AnalyticsItem, OPEN_REVIEW, "open_review"),
        NAME(AnalyticsItem, SHOW_EXIT, "show_exit"),
        NAME(AnalyticsItem, SHOW_EXIT_ADS, "show_exit_ads"),
        NAME(AnalyticsParam, ACTION_TRIGGER, "action_trigger"),
        NAME(AnalyticsParam, APP_PACKAGE, "app_package"),
        NAME(AnalyticsParam, ITEM_CATEGORY, "item_category"),
        NAME(AnalyticsParam, ITEM_NAME, "item_name"),
        NAME(AnalyticsParam, QUEST_NAME, "quest_name"),
        NAME(AnalyticsParam, XP_COUNT, "xp_count"),
        NAME(AnalyticsCategory, CATEGORY_SCREEN, "screen"),
        NAME(AnalyticsCategory, CATEGORY_GAME, "game"),
        NAME(AnalyticsCategory, CATEGORY_ACTION, "action"),
    };
    for (const auto& row : rows) {
        // A null value has to stop the test here, because comparing a null const char* with a
        // std::string on the next line is undefined behaviour. The streamed name tells which row
        // failed.
        ASSERT_NE(row.value, nullptr) << row.constant;
        // Being an EXPECT, a wrong text is reported and the loop goes on, so one run lists all
        // mismatches.
        EXPECT_EQ(row.value, row.expected) << row.constant;
    }
}

#undef NAME

}  // namespace
