#pragma once
// Analytics through the host's analytics wrapper: parameters pushed since the last event go with the
// next event. Screens log their view when built; quiz games log their milestones. Main thread only.

#include <string>

class ZolebAnalytics {
public:
    ZolebAnalytics() = delete;

    static void addParameter(const std::string& key, const std::string& value);
    static void addParameter(const std::string& key, int value);
    static void logEvent(const std::string& eventName);
    // ("item_category", "screen"), then the screen's name as the event.
    static void logScreen(const std::string& screenName);
    // ("item_category", "game"), ("item_name", item), then the event. With once, sent at most once
    // per installation: the flag event + "_" + item is stored before the host is called.
    static void logGame(const std::string& event, const std::string& item, bool once);
};
