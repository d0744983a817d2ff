#pragma once
// The rating and sharing prompt rules. Placeholder: start-up's and the main menu's entry points with
// their final names; init notes the call in the log and counts nothing yet, and no prompt is ever due.
// Main thread only.

class FeedbackSystem {
public:
    FeedbackSystem() = delete;

    enum FeedbackType { FEEDBACK_NONE = 0, FEEDBACK_REVIEW = 2, FEEDBACK_SHARE = 3 };

    // Once per launch, at start-up.
    static void init();
    // The prompt to show now; FEEDBACK_NONE for now.
    static FeedbackType getCurrentFeedbackType();
};
