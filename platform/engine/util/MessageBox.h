#pragma once
// A message box for the player (an error the app cannot hide). The engine has no dialog of its own: it
// logs the message (tag "MessageBox") and hands it to the handler if one is set (the runner's, or a
// test's). Callable from any thread; the handler runs on the calling thread.

#include <functional>
#include <string>

namespace engine {

using MessageBoxHandler = std::function<void(const std::string& message, const std::string& title)>;

void showMessageBox(const std::string& message, const std::string& title);

// Replaces the handler; an empty function removes it.
void setMessageBoxHandler(MessageBoxHandler handler);

}  // namespace engine
