#pragma once
// When the app asks the parent to rate it in the store or to share it. A stored launch counter
// ("USAGE"), this run's prompt flag and the two stored answers ("review", "share") decide: every fifth
// launch, once per run, a rating prompt until the parent has rated once, then a sharing prompt until
// the parent has shared once, then never again. The prompt the app shows is DialogInfoAwal, opened by
// the main menu; it marks the prompt as shown and stores the answer.
//
// Beside the rules: a prompt of its own (slides down from above the window) and a remote test
// configuration that can rewrite the three keys. The app calls neither: a downloaded file must not
// rewrite the prompt keys in a user's app; they stay for an embedding program that wants them.
//
// Static members only; main thread only.

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Downloader;
class Layer;
class Node;
}  // namespace engine

class FeedbackSystem {
public:
    FeedbackSystem() = delete;

    enum FeedbackType { FEEDBACK_NONE = 0, FEEDBACK_REVIEW = 2, FEEDBACK_SHARE = 3 };

    using SenderCallback = std::function<void(engine::Node* sender)>;

    // A prompt has been shown in this run; set by the prompt when it is built, never cleared.
    static bool INFO_SHOWED;
    // 0 landscape, 1 portrait, from the window at launch (a square window keeps it); read by the own
    // prompt only.
    static int orientation;
    // The own prompt is open.
    static bool _feedbackShown;
    // The no action of the own prompt built last.
    static SenderCallback _btnCloseCallback;
    // Called by the own prompt after any of its buttons, with the running scene.
    static SenderCallback _closeFeedbackCallback;
    // The test configuration's downloader; a new check replaces it (dropping the old one's completion).
    static std::unique_ptr<engine::Downloader> _downloader;

    // Once per launch, before the window size is stored: counts the launch in "USAGE" and takes the
    // orientation from the window.
    static void init();
    // The prompt to show now; changes nothing.
    static FeedbackType getCurrentFeedbackType();

    // --- the own prompt ---
    // Shows the prompt getCurrentFeedbackType() names over layer.
    static void showCurrentFeedback(engine::Layer* layer);
    // Shows the rating (FEEDBACK_REVIEW) or sharing (FEEDBACK_SHARE) prompt over layer; false for any
    // other type, which shows nothing.
    static bool showFeedbackByType(engine::Layer* layer, FeedbackType type);
    // The no button of the prompt built last, as a tap; nothing once that prompt was answered.
    static void closeFeedback();
    static void setCloseCallback(SenderCallback callback);
    static bool isFeedbackShown() { return _feedbackShown; }

    // --- the remote test configuration ---
    // Downloads url to <writable folder><folder>/<fileName> and, when the file is a JSON object whose
    // "ACTIVE_PACKAGE" is this app's package and whose "TEST_MODE" is true, applies its "SET_USAGE",
    // "SET_REVIEW" and "SET_SHARE" to the keys. A failed download or a file that does not qualify
    // changes nothing. `flag` is accepted and not used.
    static void checkTestMode(const std::string& url, const std::string& folder, const std::string& fileName,
                              bool flag);
};
