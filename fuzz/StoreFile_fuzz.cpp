// The key-value store's file ("UserDefault.xml"), as a start of the app finds it: any bytes load (or are
// set aside as damaged), and the store then keeps working: a value set reads back, also after the
// file it wrote is read again.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    engine::FileUtils::instance().setWritablePath(fuzz::scratchFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& store = engine::UserDefault::instance();
    fuzz::clearFolder(fuzz::scratchFolder());
    fuzz::writeFile(fuzz::scratchFolder() + "UserDefault.xml", data, size);
    store.reload();
    const int before = store.getIntegerForKey("HighScore", 0);
    store.setIntegerForKey("HighScore", before + 1);
    store.reload();
    if (store.getIntegerForKey("HighScore", 0) != before + 1) __builtin_trap();
    return 0;
}
