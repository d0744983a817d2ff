// The cross-promotion catalogue through the client's own reader: any answer becomes catalogue entries
// (or none), and no entry's picture can be stored outside the client's folder.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/director/EngineClock.h"
#include "engine/storage/FileUtils.h"
#include "promotion/ZolebCrossAds.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    engine::FileUtils::instance().setWritablePath(fuzz::scratchFolder());
    // The catalogue names picture addresses, and nothing here may reach off the machine: with the
    // engine ended, every download the reader starts is dropped before it is sent.
    engine::EngineClock::instance().end();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ZolebCrossAds::_jsonData.assign(reinterpret_cast<const char*>(data), size);
    (void)ZolebCrossAds::parseAds();
    const std::string folder = fuzz::scratchFolder() + "internal/";
    for (const auto& entry : ZolebCrossAds::adsVector) {
        const std::string path = ZolebCrossAds::picturePath(entry.name);
        if (!path.empty() && (path.rfind(folder, 0) != 0 || path.find('/', folder.size()) != std::string::npos))
            __builtin_trap();
        (void)ZolebCrossAds::getAdIdByName(entry.name);
    }
    // Fresh for the next input: no entries, every download slot idle (none will complete).
    ZolebCrossAds::adsVector.clear();
    for (bool& busy : ZolebCrossAds::_isDownloading) busy = false;
    return 0;
}
