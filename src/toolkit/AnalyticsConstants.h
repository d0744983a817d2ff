/*
 * Holds texts as compile-time constants, grouped in structs that act only as scopes: their
 * constructors are deleted and they carry no state. A caller names a group and a constant, and the
 * text behind it is what goes out, so renaming a constant changes nothing for the host while
 * editing its text does. Some event texts are pieces meant for joining, a prefix that ends in an
 * underscore and a suffix that starts with a digit. One text may stand in two groups, as "screen"
 * does among the items and the categories.
 */
#pragma once
// The names of the screens, events, items, parameters and categories the app sends to the host's
// analytics. Fixed texts, never changed at run time.

struct AnalyticsEvent {
    // Deleted so that no object can be made; the members are reached through the struct's name
    // alone.
    AnalyticsEvent() = delete;
    // A constant like the others, despite its name: nothing can be stored here at run time, and
    // reading it gives "none" each time.
    static constexpr const char* CURRENT_ANALYTICS = "none";
    static constexpr const char* SCENE_SPLASH = "scene_splash";
    static constexpr const char* SCENE_BAHASA = "scene_bahasa";
    static constexpr const char* SCENE_OPENING = "scene_opening";
    static constexpr const char* SCENE_MENU = "scene_menu";
    static constexpr const char* SCENE_BYE = "scene_bye";
    static constexpr const char* SCENE_PILIH_BELAJAR = "scene_pilih_belajar";
    static constexpr const char* SCENE_PILIH_BERMAIN = "scene_pilih_bermain";
    static constexpr const char* SCENE_KHUSUS_ORTU = "scene_khusus_ortu";
    static constexpr const char* SCENE_REPORT = "scene_report";
    static constexpr const char* SCENE_INFO = "scene_info";
    static constexpr const char* SCENE_MORE = "scene_more";
    static constexpr const char* SCENE_TOKO_ZOLEB = "scene_toko_zoleb";
    // This text and the three after it end in an underscore and are incomplete alone; what is
    // appended must not start with another underscore.
    static constexpr const char* SCENE_BANTUAN_ = "scene_bantuan_";
    static constexpr const char* SCENE_BELAJAR_ = "scene_belajar_";
    static constexpr const char* SCENE_BERMAIN_ = "scene_bermain_";
    static constexpr const char* SCENE_RESULT_ = "scene_result_";
    // The leading underscore belongs to the C++ name only. The text starts with the digit, so
    // SCENE_BELAJAR_ followed by this one reads "scene_belajar_1_satu_persatu", with a single
    // underscore at the joint.
    static constexpr const char* _BELAJAR_1_SATU_PERSATU = "1_satu_persatu";
    static constexpr const char* _BELAJAR_2_MODE_OTOMATIS = "2_mode_otomatis";
    static constexpr const char* _BELAJAR_3_MODE_TABEL = "3_mode_tabel";
    // These follow SCENE_BERMAIN_ in the same way, and their digits run from 1 to 4 like the game
    // numbers in CustomVar::GAME_ID.
    static constexpr const char* _BERMAIN_1_TEBAK_NAMA = "1_tebak_nama";
    static constexpr const char* _BERMAIN_2_PASANG_NAMA = "2_pasang_nama";
    static constexpr const char* _BERMAIN_3_TEBAK_ARTI = "3_tebak_arti";
    static constexpr const char* _BERMAIN_4_PASANG_ARTI = "4_pasang_arti";
    static constexpr const char* DIALOG_EXIT = "dialog_exit";
    static constexpr const char* DIALOG_EXIT_ADS = "dialog_exit_ads";
    static constexpr const char* DIALOG_INFO_AWAL = "dialog_info_awal";
    static constexpr const char* DIALOG_REVIEW = "dialog_review";
    static constexpr const char* DIALOG_SHARE = "dialog_share";
    static constexpr const char* CLICKED_EXIT_AD = "clicked_exit_ad";
    static constexpr const char* CLICKED_NATIVE_AD = "clicked_native_ad";
    static constexpr const char* CLICKED_SIDE_AD = "clicked_side_ad";
    static constexpr const char* FIRST_PLAY = "first_play";
    static constexpr const char* FIRST_DONE = "first_done";
    static constexpr const char* EXIT_APP = "exit_app";
    static constexpr const char* OPEN_APP = "open_app";
    static constexpr const char* OPEN_URL = "open_url";
    static constexpr const char* REVIEW = "review";
    static constexpr const char* SET_LANGUAGE = "set_language";
    static constexpr const char* SET_MUSIC = "set_music";
    static constexpr const char* SHARE_APP = "share_app";
};

struct AnalyticsItem {
    AnalyticsItem() = delete;
    // FIRST_PLAY and FIRST_DONE also exist in AnalyticsEvent with other texts ("first_play",
    // "first_done"), so the struct's name decides which is sent. Here they equal the texts of
    // CATEGORY_SCREEN and CATEGORY_GAME.
    static constexpr const char* FIRST_PLAY = "screen";
    static constexpr const char* FIRST_DONE = "game";
    static constexpr const char* OPEN_FACEBOOK = "open_facebook";
    static constexpr const char* OPEN_TWITTER = "open_twitter";
    static constexpr const char* OPEN_INSTAGRAM = "open_instagram";
    static constexpr const char* OPEN_DBA = "open_dba";
    static constexpr const char* OPEN_STORE = "open_store";
    static constexpr const char* OPEN_REVIEW = "open_review";
    static constexpr const char* SHOW_EXIT = "show_exit";
    static constexpr const char* SHOW_EXIT_ADS = "show_exit_ads";
};

// The keys that values are sent under, in contrast to the event and item texts. Here the text is
// the constant's name in lower case.
struct AnalyticsParam {
    AnalyticsParam() = delete;
    static constexpr const char* ACTION_TRIGGER = "action_trigger";
    static constexpr const char* APP_PACKAGE = "app_package";
    static constexpr const char* ITEM_CATEGORY = "item_category";
    static constexpr const char* ITEM_NAME = "item_name";
    static constexpr const char* QUEST_NAME = "quest_name";
    static constexpr const char* XP_COUNT = "xp_count";
};

struct AnalyticsCategory {
    AnalyticsCategory() = delete;
    // The CATEGORY_ prefix stays out of the text, unlike the prefixes of the events above:
    // CATEGORY_GAME is sent as "game".
    static constexpr const char* CATEGORY_SCREEN = "screen";
    static constexpr const char* CATEGORY_GAME = "game";
    static constexpr const char* CATEGORY_ACTION = "action";
};
