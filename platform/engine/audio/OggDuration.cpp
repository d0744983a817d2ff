#include "engine/audio/OggDuration.h"

// libstb ships the decoder compiled; only the declarations are wanted here.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {

double oggDurationSeconds(const std::string& fullPath) {
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_filename(fullPath.c_str(), &error, nullptr);
    if (!v) return -1.0;
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    const unsigned samples = stb_vorbis_stream_length_in_samples(v);
    stb_vorbis_close(v);
    // Samples per channel; a stream without a final granule position has no known length.
    if (info.sample_rate == 0 || samples == 0) return -1.0;
    return static_cast<double>(samples) / info.sample_rate;
}

}  // namespace engine
