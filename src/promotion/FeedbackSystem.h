#pragma once
// The rating and sharing prompt rules. Placeholder: start-up's entry point with its final name; it
// notes the call in the log and counts nothing yet. Main thread only.

class FeedbackSystem {
public:
    FeedbackSystem() = delete;

    enum FeedbackType { FEEDBACK_NONE = 0, FEEDBACK_REVIEW = 2, FEEDBACK_SHARE = 3 };

    // Once per launch, at start-up.
    static void init();
};
