#include "engine/util/MessageBox.h"

#include <memory>
#include <mutex>

#include "engine/base/Log.h"

namespace engine {
namespace {

struct MessageBoxState {
    std::mutex mutex;
    std::shared_ptr<MessageBoxHandler> handler;  // shared so a call in flight survives a replace
};

MessageBoxState& state() {
    static MessageBoxState* s = new MessageBoxState();  // leaked: may be used while statics go away
    return *s;
}

}  // namespace

void showMessageBox(const std::string& message, const std::string& title) {
    ENGINE_LOGI("MessageBox", "%s: %s", title.c_str(), message.c_str());
    std::shared_ptr<MessageBoxHandler> handler;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        handler = state().handler;
    }
    // Outside the lock: a handler may itself show another box or replace the handler.
    if (handler) (*handler)(message, title);
}

void setMessageBoxHandler(MessageBoxHandler handler) {
    auto next = handler ? std::make_shared<MessageBoxHandler>(std::move(handler)) : nullptr;
    std::lock_guard<std::mutex> lock(state().mutex);
    state().handler = std::move(next);
}

}  // namespace engine
