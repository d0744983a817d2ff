// A zip archive through the extraction the app runs on downloaded and bundled packs: any bytes open
// or are refused, every entry reads or is refused, and extraction writes nothing outside its folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "engine/storage/ZipReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& scratch = fuzz::scratchFolder();
    fuzz::clearFolder(scratch);
    const std::string archive = scratch + "pack.zip";
    // Extraction goes two levels down, so a name that climbs one or two levels would still land in
    // the scratch folder and be seen below.
    const std::string folder = scratch + "a/b/out";
    fuzz::writeFile(archive, data, size);
    auto zip = engine::ZipReader::open(archive);
    if (!zip) return 0;
    for (std::string name = zip->firstEntryName(); !name.empty(); name = zip->nextEntryName())
        (void)zip->entryData(name, "secret");
    (void)zip->extractTo(folder, "secret");
    zip.reset();
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch, ec)) {
        const std::string path = entry.path().string();
        const bool inside = path == archive || path + "/" == scratch + "a/" || path == scratch + "a/b" ||
                            path.rfind(folder, 0) == 0;
        if (!inside) __builtin_trap();
    }
    return 0;
}
