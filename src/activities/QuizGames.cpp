/*
 * Keeps one constant row per quiz game and hands out pointers into that table, so callers share
 * the rows and own nothing.
 */
#include "activities/QuizGames.h"

#include "activities/SceneBermain1TebakNama.h"
#include "activities/SceneBermain2PasangNama.h"
#include "activities/SceneBermain3TebakArti.h"
#include "activities/SceneBermain4PasangArti.h"
#include "toolkit/AnalyticsConstants.h"

namespace {

// find picks a row by position and never compares the number field, so game n must stay at index n
// - 1.
const QuizGame kGames[QuizGames::kCount] = {
    {1, AnalyticsEvent::_BERMAIN_1_TEBAK_NAMA, "internal/ButtonBermainTebakNama", 0.5f, true,
     &SceneBermain1TebakNama::scene},
    {2, AnalyticsEvent::_BERMAIN_2_PASANG_NAMA, "internal/ButtonBermainPasangNama", 0.5f, true,
     &SceneBermain2PasangNama::scene},
    {3, AnalyticsEvent::_BERMAIN_3_TEBAK_ARTI, "internal/ButtonBermainTebakArti", 0.3f, true,
     &SceneBermain3TebakArti::scene},
    {4, AnalyticsEvent::_BERMAIN_4_PASANG_ARTI, "internal/ButtonBermainPasangArti", 0.3f, false,
     &SceneBermain4PasangArti::scene},
};

}  // namespace

const QuizGame* QuizGames::find(int number) {
    // Without this check 0 would read index -1 and 5 would read index 4, one past the end.
    if (number < 1 || number > kCount) return nullptr;
    return &kGames[number - 1];
}
