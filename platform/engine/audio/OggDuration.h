#pragma once
// Length of an Ogg Vorbis file, read from its pages (internal to the audio engine).

#include <string>

namespace engine {

// Seconds; a negative value when the file is missing or not Ogg Vorbis.
double oggDurationSeconds(const std::string& fullPath);

}  // namespace engine
