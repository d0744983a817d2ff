#pragma once
// A message box for the player (an error the app cannot hide). The engine has no dialog of its own: it
// logs the message (tag "MessageBox"), keeps it in a list tests read, and hands it to the runner's
// handler if one is set. Callable from any thread; the handler runs on the calling thread.

#include <functional>
#include <string>
#include <vector>

namespace engine {

struct MessageBoxRecord {
    std::string message;
    std::string title;
};

using MessageBoxHandler = std::function<void(const std::string& message, const std::string& title)>;

void showMessageBox(const std::string& message, const std::string& title);

// Copies, in call order.
std::vector<MessageBoxRecord> recordedMessageBoxes();
void clearRecordedMessageBoxes();

// Replaces the handler; an empty function removes it.
void setMessageBoxHandler(MessageBoxHandler handler);

}  // namespace engine
